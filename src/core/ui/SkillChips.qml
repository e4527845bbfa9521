pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.L10n
import Tandiq.Style

// Skills grouped by category, one section per group, closed at first; each
// section keeps its open state while the page lives, also across rebuilds.
// `remove(skill)` asks the owner to remove a skill.
Column {
    id: chips

    required property var skills
    signal remove(var skill)

    property var openSections: ({})

    spacing: AppTheme.spacingXs

    Repeater {
        model: SkillGroups.group(chips.skills)

        delegate: ExpansionTile {
            id: group
            required property var modelData
            objectName: modelData.key
            width: chips.width
            title: modelData.title
            expanded: chips.openSections[modelData.key] === true
            onToggled: function(open) {
                const sections = Object.assign({}, chips.openSections);
                sections[modelData.key] = open;
                chips.openSections = sections;
            }

            Flow {
                width: parent.width
                spacing: AppTheme.spacingS

                Repeater {
                    model: group.modelData.skills
                    delegate: Chip {
                        required property var modelData
                        text: modelData.name
                        toolTip: modelData.evidence
                        removable: true
                        removeToolTip: AppLocalizations.skillRemove(modelData.name)
                        onRemoveClicked: chips.remove(modelData)
                    }
                }
            }
        }
    }
}
