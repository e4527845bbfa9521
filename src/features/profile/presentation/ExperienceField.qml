pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// "Years of experience": a narrow field of at most two digits, saved on Enter
// and when it loses focus if it differs from the years shown. New years from
// elsewhere replace its text only while it does not have focus.
LitCard {
    id: card
    objectName: "experienceField"

    required property ProfileScreen screen
    // The room the field takes.
    readonly property real fieldWidth: 72

    function yearsText() {
        return screen.hasExperienceYears ? String(screen.experienceYears) : "";
    }

    RowLayout {
        id: row
        width: parent.width
        spacing: AppTheme.spacingL

        Column {
            Layout.fillWidth: true
            spacing: AppTheme.spacingXs

            Label {
                width: parent.width
                text: AppLocalizations.profileExperience
                font: AppTheme.titleMedium
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                text: AppLocalizations.profileExperienceHint
                color: AppTheme.muted
                font: AppTheme.bodySmall
                wrapMode: Text.Wrap
            }
        }

        TextField {
            id: field
            objectName: "experienceYears"
            Layout.preferredWidth: card.fieldWidth
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: AppLocalizations.profileYears
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,2}/ }
            maximumLength: 2
            text: card.yearsText()
            onAccepted: card.screen.submitExperienceYears(text)
            onActiveFocusChanged: {
                if (!activeFocus) {
                    card.screen.submitExperienceYears(text);
                }
            }

            Connections {
                target: card.screen
                function onProfileChanged() {
                    if (!field.activeFocus) {
                        field.text = card.yearsText();
                    }
                }
            }
        }
    }
}
