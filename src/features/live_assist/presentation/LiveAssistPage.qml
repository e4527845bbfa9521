pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.LiveAssist
import Tandiq.Navigation
import Tandiq.Panels
import Tandiq.Style
import Tandiq.Ui

// The home screen of live mode: the status bar over the answers (cards, or
// the prep panel while not listening) and the transcript, laid out for the
// window's size. On a tight window the status bar slides away while live and
// comes back on a tap. Everything shown comes from the app-wide LiveAssist
// holder and the window's panels; the page keeps no data of its own.
AwayObserver {
    id: page
    objectName: "liveAssistPage"

    required property PageScope scope
    required property Panels panels

    readonly property bool live: LiveAssist.live
    readonly property bool tight: Responsive.isTightScreen(Window.width, Window.height)

    // The observer's hooks are functions held in properties (set here, as
    // their names read like signal handlers).
    Component.onCompleted: {
        page.onAway = function() { LiveAssist.appPaused(); };
        page.onBack = function() {
            return new Promise(function(resolve) { LiveAssist.appResumed(resolve); });
        };
    }

    Connections {
        target: LiveAssist
        function onErrorRaised(message) {
            SnackBars.hideCurrent();
            SnackBars.show(message);
        }
    }

    AutoHideHeader {
        id: frame
        objectName: "autoHideHeader"
        anchors.fill: parent
        autoHide: page.live && page.tight

        header: LiveStatusBar {
            width: frame.width
            tight: page.tight
            onShortcutsRequested: shortcuts.open()
            onReviewRequested: page.scope.go(LiveAssist.reviewLocation)
        }

        ResponsiveLayout {
            anchors.fill: parent
            compact: columnLayout
            medium: columnLayout
            expanded: rowLayout
        }
    }

    // Compact and medium windows: the answers over the transcript (or its bar).
    Component {
        id: columnLayout
        Item {
            id: column
            readonly property bool shown: !page.panels.transcriptCollapsed
            readonly property real answersHeight: shown ? Math.round((height - AppTheme.hairline) * 3 / 4)
                                                        : height - AppTheme.hairline - toggleBar.height
            LiveAnswers {
                width: column.width
                height: column.answersHeight
                tight: page.tight
                topInset: frame.overlayHeight
            }
            Divider {
                y: column.answersHeight
                width: column.width
            }
            TranscriptPane {
                visible: column.shown
                y: column.answersHeight + AppTheme.hairline
                width: column.width
                height: column.height - y
                expanded: false
                onToggle: page.panels.toggleTranscript()
            }
            TranscriptToggleBar {
                id: toggleBar
                visible: !column.shown
                y: column.answersHeight + AppTheme.hairline
                width: column.width
                onToggle: page.panels.toggleTranscript()
            }
        }
    }

    // Expanded windows: the answers beside the transcript pane or strip.
    Component {
        id: rowLayout
        Item {
            id: row
            readonly property bool shown: !page.panels.transcriptCollapsed
            readonly property real paneWidth: page.panels.fit(page.panels.transcriptWidth, row.width,
                                                              page.answersMinWidth, page.transcriptMinWidth)
            readonly property real sideWidth: AppTheme.hairline + (shown ? paneWidth : page.stripWidth)
            LiveAnswers {
                width: row.width - row.sideWidth
                height: row.height
                tight: page.tight
                topInset: frame.overlayHeight
            }
            Divider {
                x: row.width - row.sideWidth
                height: row.height
            }
            TranscriptStrip {
                visible: !row.shown
                x: row.width - page.stripWidth
                width: page.stripWidth
                height: row.height
                onToggle: page.panels.toggleTranscript()
            }
            ResizeHandle {
                objectName: "transcriptHandle"
                visible: row.shown
                leftEdge: true
                x: row.width - row.paneWidth
                width: row.paneWidth
                height: row.height
                paneWidth: row.paneWidth
                onResizeRequested: function(width) { page.panels.setTranscriptWidth(width) }
                TranscriptPane {
                    anchors.fill: parent
                    expanded: true
                    onToggle: page.panels.toggleTranscript()
                }
            }
        }
    }

    // The room the answers keep beside the pane, the pane's least width and
    // the width of the collapsed strip.
    readonly property real answersMinWidth: 420
    readonly property real transcriptMinWidth: 240
    readonly property real stripWidth: 44

    ShortcutsDialog {
        id: shortcuts
    }
}
