pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style

// One code block of an answer: a dark rounded box with the language and a
// Copy button over the code, which is selectable, monospaced, not wrapped,
// and scrolls sideways.
Rectangle {
    id: block

    property string language
    property string code
    property bool tight: false

    implicitHeight: headerRow.height + codeView.height + AppTheme.spacingS
    radius: AppTheme.fieldRadius
    color: AppTheme.fieldFill
    border.width: AppTheme.hairline
    border.color: AppTheme.outline

    Item {
        id: headerRow
        width: parent.width
        height: copyButton.implicitHeight
        Label {
            objectName: "codeLanguage"
            x: AppTheme.spacingM
            anchors.verticalCenter: parent.verticalCenter
            text: block.language.length > 0 ? block.language : AppLocalizations.liveCodeUnnamed
            font: AppTheme.labelSmall
            color: AppTheme.muted
        }
        IconButton {
            id: copyButton
            objectName: "copyCode"
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingXs
            iconName: "copy"
            iconSize: AppTheme.smallIconSize
            toolTip: AppLocalizations.liveCopyCode
            Accessible.name: AppLocalizations.liveCopyCode
            onClicked: Clipboard.copy(block.code)
        }
    }

    Flickable {
        id: codeView
        y: headerRow.height
        x: AppTheme.spacingM
        width: parent.width - 2 * AppTheme.spacingM
        height: codeText.implicitHeight + AppTheme.spacingS
        contentWidth: codeText.implicitWidth
        contentHeight: codeText.implicitHeight
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        T.ScrollBar.horizontal: ScrollBar {}

        TextEdit {
            id: codeText
            objectName: "codeText"
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: false
            wrapMode: TextEdit.NoWrap
            textFormat: TextEdit.RichText
            font: block.tight ? AppTheme.codeTight : AppTheme.code
            color: AppTheme.text
            selectionColor: AppTheme.accentTint45
            selectedTextColor: AppTheme.text
            text: "<pre style=\"line-height:140%\">" + block.code.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") + "</pre>"
        }
    }
}
