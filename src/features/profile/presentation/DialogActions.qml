pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.Style

// The action row at the foot of the profile's dialogs: buttons at the
// right, inset like the dialog's content.
Item {
    id: actions

    default property alias buttons: row.data

    implicitWidth: row.implicitWidth + 2 * AppTheme.spacingL
    implicitHeight: row.implicitHeight + AppTheme.spacingXl

    RowLayout {
        id: row
        anchors.right: parent.right
        anchors.rightMargin: AppTheme.spacingXl
        anchors.top: parent.top
        spacing: AppTheme.spacingS
    }
}
