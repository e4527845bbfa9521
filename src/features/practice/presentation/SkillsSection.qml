pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Tandiq.L10n
import Tandiq.Practice
import Tandiq.Ui
import Tandiq.Style

// The technical skills card. Closed it shows the key skills only; open, every
// skill as a chip that stars or un-stars it, and a field to add a key skill.
// It remembers being open while the screen is shown.
LitCard {
    id: section

    // The page's holder (see PracticeHomePage).
    required property PracticeHomeView home
    property bool open: false

    implicitHeight: column.implicitHeight + 2 * padding

    function addTyped() {
        section.home.addKey(field.text);
    }

    Connections {
        target: section.home
        function onKeyAdded() { field.clear(); }
    }

    Column {
        id: column
        width: section.width - 2 * section.padding
        spacing: AppTheme.spacingM

        T.AbstractButton {
            id: header
            objectName: "skillsHeader"
            width: parent.width
            implicitHeight: AppTheme.controlHeight - 8
            focusPolicy: Qt.StrongFocus
            onClicked: section.open = !section.open

            background: FocusRing { control: header; cornerRadius: AppTheme.textButtonRadius }

            Item {
                anchors.fill: parent
                Label {
                    id: headerText
                    objectName: "skillsHeaderText"
                    anchors.left: parent.left
                    anchors.right: arrow.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.practiceSkillsHeader(section.home.skillCount,
                                                                section.home.keySkillCount)
                    font: AppTheme.titleSmall
                    elide: Text.ElideRight
                }
                Icon {
                    id: arrow
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: AppTheme.iconSize
                    height: AppTheme.iconSize
                    name: section.open ? "expandLess" : "expandMore"
                    color: AppTheme.muted
                }
            }
        }

        Flow {
            objectName: "skillChips"
            width: parent.width
            spacing: AppTheme.spacingS
            visible: section.open || section.home.keySkillCount > 0
            Repeater {
                model: section.home.skills
                delegate: SkillChip {
                    id: chip
                    visible: section.open || isKey
                    interactive: section.open
                    // Closed, the chips only show the key skills.
                    onClicked: {
                        if (section.open) {
                            section.home.toggleKey(chip.name);
                        }
                    }
                }
            }
        }

        Label {
            objectName: "noKeySkills"
            visible: !section.open && section.home.keySkillCount === 0
            width: parent.width
            text: AppLocalizations.practiceNoKeySkills
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }

        Label {
            visible: section.open
            width: parent.width
            text: AppLocalizations.practiceKeySkillsIntro
            color: AppTheme.muted
            wrapMode: Text.Wrap
        }

        Row {
            visible: section.open
            width: parent.width
            spacing: AppTheme.spacingS
            TextField {
                id: field
                objectName: "keySkillField"
                width: parent.width - addButton.width - parent.spacing
                placeholderText: AppLocalizations.practiceAddKeySkillHint
                onAccepted: section.addTyped()
            }
            Button {
                id: addButton
                objectName: "addKeySkill"
                anchors.verticalCenter: field.verticalCenter
                iconName: "add"
                text: AppLocalizations.practiceAdd
                onClicked: section.addTyped()
            }
        }
    }
}
