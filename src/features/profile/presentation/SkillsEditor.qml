pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// The profile's skills: a search that also adds, above the chips grouped by
// category. Removing a skill from either asks the screen, which offers undo.
Column {
    id: editor
    objectName: "skillsEditor"

    required property ProfileScreen screen

    spacing: AppTheme.spacingM

    SkillSearch {
        width: editor.width
        screen: editor.screen
    }

    SkillChips {
        width: editor.width
        groups: editor.screen.skillGroups
        onRemove: (name, category, position) => editor.screen.removeSkill(position, name, category)
    }
}
