pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style

// The live transcript: a header with the hide button, the hint, and the
// heard lines, oldest at the top, kept scrolled to the newest. Clicking a
// line asks for an answer to it.
Rectangle {
    id: pane
    objectName: "transcriptPane"

    // Beside the answers (hides to the right) rather than below them.
    property bool expanded: true
    signal toggle()

    color: AppTheme.fieldFill

    Item {
        id: header
        x: AppTheme.spacingL
        width: parent.width - AppTheme.spacingL - AppTheme.spacingXs
        height: toggleButton.implicitHeight + AppTheme.spacingXs
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: AppLocalizations.liveTranscript
            font: AppTheme.titleSmall
        }
        TranscriptToggle {
            id: toggleButton
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            iconName: pane.expanded ? "chevronsRight" : "chevronsDown"
            toolTip: AppLocalizations.liveHideTranscript
            onClicked: pane.toggle()
        }
    }

    Label {
        id: hint
        x: AppTheme.spacingL
        y: header.height
        width: parent.width - 2 * AppTheme.spacingL
        text: AppLocalizations.liveTranscriptHint
        font: AppTheme.bodySmall
        color: AppTheme.muted
        wrapMode: Text.Wrap
    }

    ListView {
        id: lines
        objectName: "transcriptLines"
        y: hint.y + hint.height + AppTheme.spacingS
        x: AppTheme.spacingS
        width: parent.width - 2 * AppTheme.spacingS
        height: parent.height - y
        clip: true
        model: LiveAssist.transcript
        boundsBehavior: Flickable.StopAtBounds
        T.ScrollBar.vertical: ScrollBar {}
        // The newest line in view once the rows are in place: laid out first,
        // so that a row that grew counts. A line that merges with the next
        // words heard grows in place, so a changed row moves the view too, as
        // does a change of the pane's height (qmllint 6.4 takes Qt.callLater
        // for an untyped property: its warning is switched off on the calls).
        function showNewest() {
            forceLayout();
            positionViewAtEnd();
        }
        onCountChanged: Qt.callLater(showNewest) // qmllint disable type
        onHeightChanged: Qt.callLater(showNewest) // qmllint disable type
        Connections {
            target: LiveAssist.transcript
            function onDataChanged() {
                Qt.callLater(lines.showNewest); // qmllint disable type
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property string text
            required property string speaker
            width: lines.width
            height: line.implicitHeight

            T.ItemDelegate {
                id: line
                readonly property string tag: row.speaker === "you" ? AppLocalizations.liveSpeakerYou
                                            : row.speaker === "unknown" ? AppLocalizations.liveSpeakerUnclear : ""
                objectName: "transcriptLine" + row.index
                width: row.width
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                padding: AppTheme.spacingS
                hoverEnabled: true
                focusPolicy: Qt.StrongFocus
                T.ToolTip.visible: hovered
                T.ToolTip.delay: 600
                T.ToolTip.text: AppLocalizations.liveAnswerThis
                Accessible.name: row.text
                onClicked: LiveAssist.answer(row.text)

                background: Rectangle {
                    radius: AppTheme.fieldRadius
                    color: line.hovered || line.visualFocus ? AppTheme.accentTint10 : "transparent"
                    FocusRing { control: line; cornerRadius: parent.radius }
                }
                contentItem: Text {
                    readonly property bool italic: row.speaker === "you" || row.speaker === "unknown"
                    readonly property string escaped: row.text.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                                                              .replace(/>/g, "&gt;")
                    // Rich text: styled text knows bold but no weight between.
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    font: AppTheme.bodyMedium
                    color: AppTheme.muted
                    lineHeight: AppTheme.bodyMediumLineHeight
                    // The tag upright, semi-bold and amber, the words in
                    // italics when they are the candidate's or unclear.
                    text: (line.tag.length > 0
                           ? "<span style=\"color:" + AppTheme.accent + "; font-weight:" + Font.DemiBold + "\">"
                             + line.tag + "</span>&nbsp; " : "")
                          + (italic ? "<i>" + escaped + "</i>" : escaped)
                }
            }
        }
    }
}
