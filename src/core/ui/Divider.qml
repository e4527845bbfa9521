pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

Rectangle {
    implicitHeight: AppTheme.hairline
    implicitWidth: AppTheme.hairline
    color: AppTheme.outline
}
