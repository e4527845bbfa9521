pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// "My stories": the candidate's STAR stories, one row each (a tap edits it,
// the bin deletes it after a confirmation), and "Add a story". The limit of
// ten is the save's to enforce.
LitCard {
    id: card
    objectName: "storiesCard"

    required property ProfileScreen screen

    Column {
        width: parent.width
        spacing: AppTheme.spacingM

        Label {
            text: AppLocalizations.storyCardTitle
            font: AppTheme.titleMedium
        }
        Label {
            width: parent.width
            text: AppLocalizations.storyIntro
            color: AppTheme.muted
            font: AppTheme.bodySmall
            wrapMode: Text.Wrap
        }
        Label {
            objectName: "storyIdeas"
            width: parent.width
            visible: stories.count === 0
            text: AppLocalizations.storyIdeas
            color: AppTheme.muted
            font: AppTheme.bodySmall
            wrapMode: Text.Wrap
        }

        Column {
            width: parent.width

            Repeater {
                id: stories
                model: card.screen.stories

                delegate: ItemDelegate {
                    id: row
                    required property string storyId
                    required property string storyTitle
                    required property string storySituation
                    required property string storyTask
                    required property string storyAction
                    required property string storyResult
                    required property string storySummary
                    objectName: "storyRow"
                    // Reached with Tab and opened with Space, like the other tiles.
                    focusPolicy: Qt.StrongFocus
                    width: card.width - 2 * card.padding
                    leftPadding: 0
                    rightPadding: 0
                    onClicked: storyDialog.edit(row.storyId, row.storyTitle, row.storySituation,
                                                row.storyTask, row.storyAction, row.storyResult)

                    RowLayout {
                        anchors.fill: parent
                        spacing: AppTheme.spacingS
                        Column {
                            Layout.fillWidth: true
                            Label {
                                width: parent.width
                                text: row.storyTitle
                                font: AppTheme.titleSmall
                                elide: Text.ElideRight
                            }
                            Label {
                                objectName: "storySummary"
                                width: parent.width
                                text: row.storySummary
                                color: AppTheme.muted
                                font: AppTheme.bodySmall
                                elide: Text.ElideRight
                                maximumLineCount: 1
                            }
                        }
                        IconButton {
                            objectName: "deleteStory"
                            iconName: "delete"
                            toolTip: AppLocalizations.storyDelete
                            onClicked: deleteDialog.ask(row.storyId, row.storyTitle)
                        }
                    }
                }
            }
        }

        OutlinedButton {
            id: addStory
            objectName: "addStory"
            text: AppLocalizations.storyAdd
            leftPadding: 16
            contentItem: Row {
                spacing: AppTheme.spacingS
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: AppTheme.smallIconSize + 4
                    height: width
                    name: "add"
                    color: AppTheme.text
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: addStory.text
                    font: addStory.font
                    textFormat: Text.PlainText
                    color: AppTheme.text
                }
            }
            onClicked: storyDialog.add()
        }
    }

    StoryDialog {
        id: storyDialog
        screen: card.screen
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteStoryDialog"
        parent: Overlay.overlay
        width: Math.min(parent ? parent.width - 2 * AppTheme.pageMargin : 480, 480)

        property string storyId

        function ask(id, storyTitle) {
            storyId = id;
            title = AppLocalizations.storyDeleteTitle(storyTitle);
            open();
        }

        RowLayout {
            width: parent.width
            spacing: AppTheme.spacingS
            Item { Layout.fillWidth: true }
            OutlinedButton {
                id: cancelDelete
                objectName: "cancelDeleteStory"
                text: AppLocalizations.storyCancel
                onClicked: deleteDialog.close()
            }
            Button {
                objectName: "confirmDeleteStory"
                text: AppLocalizations.storyDelete
                onClicked: {
                    deleteDialog.close();
                    card.screen.deleteStory(deleteDialog.storyId);
                }
            }
        }
        onOpened: cancelDelete.forceActiveFocus()
    }
}
