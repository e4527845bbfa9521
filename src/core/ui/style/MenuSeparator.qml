pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

T.MenuSeparator {
    implicitWidth: 200
    implicitHeight: 9
    verticalPadding: 4
    contentItem: Rectangle { implicitHeight: 1; color: AppTheme.outline }
}
