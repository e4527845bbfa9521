pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A filled text field whose label (the placeholder text) floats to the top
// when the field has focus or text.
T.TextField {
    id: control

    readonly property bool labelFloats: activeFocus || length > 0 || preeditText.length > 0

    implicitWidth: implicitBackgroundWidth + leftInset + rightInset
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding)
    leftPadding: 16
    rightPadding: 16
    topPadding: placeholderText.length > 0 ? 26 : 16
    bottomPadding: placeholderText.length > 0 ? 10 : 16
    font: AppTheme.bodyLarge
    color: enabled ? AppTheme.text : Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.38)
    selectionColor: Qt.rgba(1, 0.71, 0.28, 0.4)
    selectedTextColor: AppTheme.text
    placeholderTextColor: AppTheme.muted
    verticalAlignment: TextInput.AlignVCenter
    hoverEnabled: true

    Text {
        id: floatingLabel
        objectName: "floatingLabel"
        x: control.leftPadding
        y: control.labelFloats ? 8 : (control.height - height) / 2
        text: control.placeholderText
        textFormat: Text.PlainText
        font.family: AppTheme.fontFamily
        font.pixelSize: control.labelFloats ? 12 : 16
        color: control.activeFocus ? AppTheme.accent : AppTheme.muted
        elide: Text.ElideRight
        width: control.width - control.leftPadding - control.rightPadding
        opacity: control.enabled ? 1 : 0.6
        Behavior on y { NumberAnimation { duration: 120 } }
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
