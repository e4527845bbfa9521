pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

Rectangle {
    implicitHeight: 1
    implicitWidth: 1
    color: AppTheme.outline
}
