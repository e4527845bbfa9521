pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// Body text the user can select and copy, wrapped to its width.
TextEdit {
    readOnly: true
    selectByMouse: true
    selectByKeyboard: true
    activeFocusOnPress: true
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font: AppTheme.bodyMedium
    color: AppTheme.text
    selectionColor: AppTheme.accentTint35
    selectedTextColor: AppTheme.text
}
