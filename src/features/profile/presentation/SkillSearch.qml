pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style

// Searches the skills as the candidate types: the matches as removable chips
// (or "Not in your skills yet."), and unless a skill has exactly that name a
// row that adds the text as a skill of the chosen category. Enter adds too.
// The chosen category stays for later additions while the editor is shown.
Column {
    id: search
    objectName: "skillSearch"

    required property ProfileScreen screen
    // The category a new skill gets, by key.
    property string category: "technical"
    readonly property bool canAdd: matches.query.length > 0 && !matches.exactMatch
    // Waiting for the screen's answer to an addition.
    property bool adding: false

    spacing: AppTheme.spacingS

    function labelOf(key) {
        switch (key) {
        case "tools": return AppLocalizations.skillCategoryTools;
        case "certification": return AppLocalizations.skillCategoryCertification;
        case "domain": return AppLocalizations.skillCategoryDomain;
        case "management": return AppLocalizations.skillCategoryManagement;
        case "analytical": return AppLocalizations.skillCategoryAnalytical;
        case "soft": return AppLocalizations.skillCategorySoft;
        default: return AppLocalizations.skillCategoryTechnical;
        }
    }

    function add() {
        if (!canAdd || adding) {
            return;
        }
        adding = true;
        screen.addSkill(field.text, category);
    }

    SkillMatches {
        id: matches
        sourceModel: search.screen.skills
        text: field.text
    }

    Connections {
        target: search.screen
        function onSkillAddFinished(added) {
            if (!search.adding) {
                return;
            }
            search.adding = false;
            if (added) {
                field.clear();
            }
        }
    }

    TextField {
        id: field
        objectName: "skillSearchField"
        width: search.width
        placeholderText: AppLocalizations.skillSearchHint
        leftPadding: 16 + AppTheme.iconSize + AppTheme.spacingS
        rightPadding: matches.query.length > 0 ? 16 + AppTheme.controlHeight : 16
        onAccepted: search.add()

        Icon {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: AppTheme.iconSize
            height: AppTheme.iconSize
            name: "search"
            color: AppTheme.muted
        }

        IconButton {
            objectName: "clearSkillSearch"
            visible: matches.query.length > 0
            anchors.right: parent.right
            anchors.rightMargin: AppTheme.spacingXs
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            toolTip: AppLocalizations.skillClearSearch
            onClicked: {
                field.clear();
                field.forceActiveFocus();
            }
        }
    }

    Flow {
        objectName: "skillMatches"
        width: search.width
        spacing: AppTheme.spacingS
        visible: matches.count > 0

        Repeater {
            model: matches
            delegate: Chip {
                required property string name
                required property string evidence
                required property string category
                required property int position
                objectName: "skillMatch"
                text: name
                toolTip: evidence
                removable: true
                removeToolTip: AppLocalizations.skillRemove(name)
                onRemoveClicked: search.screen.removeSkill(position, name, category)
            }
        }
    }

    Label {
        objectName: "skillNotFound"
        visible: matches.query.length > 0 && matches.count === 0
        text: AppLocalizations.skillNotFound
        color: AppTheme.muted
    }

    Flow {
        objectName: "addSkillRow"
        width: search.width
        spacing: AppTheme.spacingS
        visible: search.canAdd

        Label {
            height: AppTheme.controlHeight
            verticalAlignment: Text.AlignVCenter
            text: AppLocalizations.skillAddAs(field.text.trim())
        }

        OutlinedButton {
            id: categoryButton
            objectName: "skillCategory"
            topPadding: 8
            bottomPadding: 8
            text: search.labelOf(search.category) + "  ▾"
            onClicked: categoryMenu.open()

            Menu {
                id: categoryMenu
                objectName: "skillCategoryMenu"
                y: categoryButton.height

                MenuItem {
                    text: search.labelOf("technical")
                    onTriggered: search.category = "technical"
                }
                MenuItem {
                    text: search.labelOf("tools")
                    onTriggered: search.category = "tools"
                }
                MenuItem {
                    text: search.labelOf("certification")
                    onTriggered: search.category = "certification"
                }
                MenuItem {
                    text: search.labelOf("domain")
                    onTriggered: search.category = "domain"
                }
                MenuItem {
                    text: search.labelOf("management")
                    onTriggered: search.category = "management"
                }
                MenuItem {
                    text: search.labelOf("analytical")
                    onTriggered: search.category = "analytical"
                }
                MenuItem {
                    text: search.labelOf("soft")
                    onTriggered: search.category = "soft"
                }
            }
        }

        TonalButton {
            objectName: "addSkill"
            text: AppLocalizations.skillAdd
            enabled: !search.adding
            onClicked: search.add()
        }
    }
}
