pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A filled multi-line text field, styled like TextField.
T.TextArea {
    id: control

    implicitWidth: Math.max(contentWidth + leftPadding + rightPadding, implicitBackgroundWidth + leftInset + rightInset)
    implicitHeight: Math.max(contentHeight + topPadding + bottomPadding, implicitBackgroundHeight + topInset + bottomInset)
    padding: 16
    font: AppTheme.bodyLarge
    color: enabled ? AppTheme.text : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38)
    selectionColor: Qt.rgba(1, 0.71, 0.28, 0.4)
    selectedTextColor: AppTheme.text
    placeholderTextColor: AppTheme.muted
    wrapMode: TextEdit.Wrap
    hoverEnabled: true

    Text {
        x: control.leftPadding
        y: control.topPadding
        width: control.width - control.leftPadding - control.rightPadding
        text: control.placeholderText
        textFormat: Text.PlainText
        font: control.font
        color: control.placeholderTextColor
        visible: control.length === 0 && control.preeditText.length === 0
        wrapMode: Text.Wrap
    }

    background: Rectangle {
        implicitWidth: 240
        implicitHeight: 56
        radius: AppTheme.fieldRadius
        color: AppTheme.fieldFill
        border.width: control.activeFocus ? 1.5 : AppTheme.hairline
        border.color: control.activeFocus ? AppTheme.accent : AppTheme.outline
    }
}
