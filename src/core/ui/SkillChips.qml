pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.L10n
import Tandiq.Style

// Skills grouped by category, one section per row of `groups`, closed at
// first; the model keeps which sections are open, also across new lists of
// skills. `remove(name, category, position)` asks the owner to remove a
// skill: the entry at that position of its list.
Column {
    id: chips

    required property SkillGroupsModel groups
    signal remove(string name, string category, int position)

    spacing: AppTheme.spacingXs

    Repeater {
        model: chips.groups

        delegate: ExpansionTile {
            id: group
            required property string key
            required property string category
            required title
            required property bool open
            required property SkillList skills
            objectName: key
            width: chips.width
            expanded: open
            onToggled: function(isOpen) { chips.groups.setOpen(group.category, isOpen) }

            Flow {
                width: parent.width
                spacing: AppTheme.spacingS

                Repeater {
                    model: group.skills
                    delegate: Chip {
                        required property string name
                        required property string evidence
                        required property string category
                        required property int position
                        text: name
                        toolTip: evidence
                        removable: true
                        removeToolTip: AppLocalizations.skillRemove(name)
                        onRemoveClicked: chips.remove(name, category, position)
                    }
                }
            }
        }
    }
}
