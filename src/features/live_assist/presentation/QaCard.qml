pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.LiveAssist
import Tandiq.Style
import Tandiq.Ui

// One answer card: the question, the cue-skill chips, the answer's points
// and code blocks as far as they have arrived, a thin progress bar while the
// answer streams and the error in red when it failed. The newest card is lit
// and set larger; the others are flat and dim.
Item {
    id: card

    required property string question
    required property string answer
    required property string status
    required property string error
    property bool newest: false
    property bool tight: false

    readonly property bool streaming: status === "streaming"
    readonly property bool failed: status === "failed"
    readonly property real textSize: newest ? 20 : tight ? 17 : 15
    readonly property color textColor: newest ? AppTheme.text : AppTheme.muted
    readonly property real padding: AppTheme.cardPadding
    readonly property int frameMillis: AppTheme.reduceMotion ? 0 : 300

    implicitHeight: body.implicitHeight + 2 * padding
    height: implicitHeight

    // The two frames cross-fade when the card stops being the newest. The
    // lit frame is made only while it shows: it is costly to keep.
    property real litOpacity: newest ? 1 : 0
    Behavior on litOpacity { NumberAnimation { duration: card.frameMillis } }
    Loader {
        id: litFrame
        anchors.fill: parent
        active: card.litOpacity > 0
        opacity: card.litOpacity
        source: "qrc:/tandiq/Tandiq/Ui/LitCard.qml"
    }
    Binding {
        when: litFrame.item !== null
        target: litFrame.item
        property: "active"
        value: card.streaming
    }
    Rectangle {
        anchors.fill: parent
        radius: AppTheme.cardRadius
        color: AppTheme.cardFill
        border.width: AppTheme.hairline
        border.color: AppTheme.outline
        opacity: 1 - card.litOpacity
        visible: opacity > 0
    }

    AnswerPartsModel {
        id: parsed
        answer: card.answer
    }

    Column {
        id: body
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: AppTheme.spacingM

        Label {
            objectName: "cardQuestion"
            width: parent.width
            text: card.question
            font: card.newest ? AppTheme.titleMedium : AppTheme.bodyMedium
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }

        Flow {
            objectName: "cueSkills"
            visible: parsed.skills.length > 0
            width: parent.width
            spacing: 6
            Repeater {
                model: parsed.skills
                delegate: Rectangle {
                    id: chip
                    required property string modelData
                    objectName: "cueSkill"
                    implicitWidth: chipText.implicitWidth + 2 * AppTheme.spacingM
                    implicitHeight: chipText.implicitHeight + 2 * AppTheme.spacingXs
                    radius: height / 2
                    color: "transparent"
                    border.width: AppTheme.hairline
                    border.color: AppTheme.accentTint45
                    Label {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        font.family: AppTheme.fontFamily
                        font.pixelSize: card.newest ? 13 : 12
                        color: AppTheme.accent
                    }
                }
            }
        }

        Repeater {
            model: parsed
            delegate: Item {
                id: part
                required property bool isCode
                required property string lead
                required property string text
                required property string language
                width: body.width
                height: isCode ? code.height : bullet.height

                Item {
                    id: bullet
                    visible: !part.isCode
                    width: parent.width
                    height: visible ? pointText.implicitHeight : 0
                    Icon {
                        name: "triangleRight"
                        color: AppTheme.accent
                        y: card.textSize * 0.32
                        width: card.textSize * 0.75
                        height: width
                    }
                    TextEdit {
                        id: pointText
                        objectName: "cardPoint"
                        x: card.textSize * 0.75 + AppTheme.spacingS
                        width: parent.width - x
                        readOnly: true
                        selectByMouse: true
                        activeFocusOnTab: false
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.RichText
                        font.family: AppTheme.fontFamily
                        font.pixelSize: card.textSize
                        color: card.textColor
                        selectionColor: AppTheme.accentTint45
                        selectedTextColor: AppTheme.text
                        text: part.isCode ? "" : card.pointHtml(part.lead, part.text)
                    }
                }
                // Made only for a code part (loaded from its file: Qt 6.4's
                // Loader refuses inline components of bound files).
                Loader {
                    id: code
                    active: part.isCode
                    visible: part.isCode
                    width: parent.width
                    source: "CodeBlock.qml"
                }
                Binding {
                    when: code.item !== null
                    target: code.item
                    property: "language"
                    value: part.language
                }
                Binding {
                    when: code.item !== null
                    target: code.item
                    property: "code"
                    value: part.text
                }
                Binding {
                    when: code.item !== null
                    target: code.item
                    property: "tight"
                    value: card.tight
                }
            }
        }

        ProgressBar {
            objectName: "streamingBar"
            visible: card.streaming
            width: parent.width
            height: 2
            indeterminate: true
        }

        Label {
            objectName: "cardError"
            visible: card.failed
            width: parent.width
            text: card.error
            color: AppTheme.error
            wrapMode: Text.Wrap
        }
    }

    // A point as rich text: the lead in bold bright type right before the
    // text, both escaped, at the card's line height.
    function pointHtml(lead, text) {
        const escape = function(s) {
            return s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
        };
        const leadHtml = lead.length > 0
                ? "<b><span style=\"color:" + AppTheme.text + "\">" + escape(lead) + "</span></b>" : "";
        return "<p style=\"line-height:135%\">" + leadHtml + escape(text) + "</p>";
    }
}
