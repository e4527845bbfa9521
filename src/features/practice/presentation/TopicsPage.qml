pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Navigation
import Tandiq.Practice
import Tandiq.Ui
import Tandiq.Style

// The topics to improve: how the list works, adding a topic, one tile per
// topic to choose and remove, the session length and the start of an
// interview on the chosen topics.
VisitPage {
    id: page
    objectName: "TopicsPage"

    readonly property Topics topics: visit as Topics
    readonly property real maxContentWidth: AppTheme.contentMaxWidth

    function addTyped() {
        if (addField.text.trim().length > 0) {
            page.topics.add(addField.text);
        }
    }

    Connections {
        target: page.topics
        function onMessageShown(message) {
            SnackBars.hideCurrent();
            SnackBars.show(message);
        }
        function onTopicAdded() { addField.clear(); }
        function onTopicRemoved(name) {
            const topics = page.topics;
            SnackBars.hideCurrent();
            SnackBars.showWithAction(AppLocalizations.skillRemoved(name), AppLocalizations.topicsUndo,
                                     () => { if (topics) topics.restore(name); });
        }
        function onStarted(sessionId, minutes) {
            page.scope.go("/practice/session/" + sessionId + "?minutes=" + minutes);
        }
    }

    BusyIndicator {
        objectName: "loadingSpinner"
        anchors.centerIn: parent
        visible: page.topics.loading
        running: visible
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: !page.topics.loading
        contentWidth: width
        contentHeight: content.implicitHeight + 2 * AppTheme.pageMargin
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: scroller
        }

        Column {
            id: content
            width: Math.min(page.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: AppTheme.pageMargin
            spacing: AppTheme.spacingL

            readonly property bool hasTopics: page.topics.topicCount > 0

            Label {
                objectName: "pageTitle"
                width: parent.width
                text: AppLocalizations.topicsTitle
                font: AppTheme.headlineSmall
                wrapMode: Text.Wrap
            }

            TopicsNote {
                width: parent.width
            }

            Row {
                objectName: "addTopicRow"
                width: parent.width
                spacing: AppTheme.spacingS
                TextField {
                    id: addField
                    objectName: "topicField"
                    width: parent.width - addButton.width - parent.spacing
                    placeholderText: AppLocalizations.topicsAddHint
                    onAccepted: page.addTyped()
                }
                Button {
                    id: addButton
                    objectName: "addTopic"
                    anchors.verticalCenter: addField.verticalCenter
                    iconName: "add"
                    text: AppLocalizations.topicsAdd
                    onClicked: page.addTyped()
                }
            }

            LitCard {
                objectName: "noTopics"
                visible: !content.hasTopics
                width: parent.width
                implicitHeight: empty.implicitHeight + 2 * padding
                Column {
                    id: empty
                    width: parent.width
                    spacing: AppTheme.spacingM
                    Icon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: AppTheme.largeIconSize
                        height: AppTheme.largeIconSize
                        name: "target"
                        color: AppTheme.accent
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.topicsEmptyTitle
                        font: AppTheme.titleMedium
                    }
                    Label {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: AppLocalizations.topicsEmptyBody
                        color: AppTheme.muted
                        wrapMode: Text.Wrap
                    }
                    Button {
                        objectName: "practiseNow"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: AppLocalizations.topicsPractiseNow
                        onClicked: page.scope.go("/practice")
                    }
                }
            }

            Column {
                objectName: "topicTiles"
                visible: content.hasTopics
                width: parent.width
                spacing: AppTheme.spacingS
                Repeater {
                    model: page.topics.topics
                    delegate: TopicTile {
                        id: topicTile
                        width: content.width
                        onToggleRequested: page.topics.toggle(topicTile.name)
                        onRemoveRequested: page.topics.remove(topicTile.name)
                    }
                }
            }

            SessionLengthChoice {
                visible: content.hasTopics
                width: parent.width
                lengths: page.topics.sessionLengths
                minutes: page.topics.minutes
                onChosen: minutes => page.topics.setMinutes(minutes)
            }

            Column {
                visible: content.hasTopics
                width: parent.width
                spacing: AppTheme.spacingS
                Button {
                    objectName: "startTopics"
                    iconName: "play"
                    text: AppLocalizations.topicsStart
                    enabled: page.topics.canStart
                    onClicked: page.topics.start()
                }
                Label {
                    objectName: "selectionHint"
                    width: parent.width
                    text: page.topics.selectedCount === 0 ? AppLocalizations.topicsSelectHint
                                                          : AppLocalizations.topicsSelected(page.topics.selectedCount)
                    font: AppTheme.bodySmall
                    color: AppTheme.muted
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
