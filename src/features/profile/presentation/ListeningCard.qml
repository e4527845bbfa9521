pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.L10n
import Tandiq.Profile
import Tandiq.Style
import Tandiq.Ui

// "Listening": the two switches of the listening settings (shown once they
// are read) and the words listening is tuned to, from the profile.
LitCard {
    id: card
    objectName: "listeningCard"

    required property ProfileScreen screen

    Component.onCompleted: screen.loadListening()

    component SettingSwitch: Switch {
        id: control
        property string subtitle
        leftPadding: 0
        rightPadding: 0
        contentItem: Column {
            leftPadding: 0
            rightPadding: control.indicator.width + control.spacing
            spacing: AppTheme.spacingXxs
            Label {
                width: control.availableWidth - parent.rightPadding
                text: control.text
                font: AppTheme.bodyMedium
                wrapMode: Text.Wrap
            }
            Label {
                width: control.availableWidth - parent.rightPadding
                text: control.subtitle
                font: AppTheme.bodySmall
                color: AppTheme.muted
                wrapMode: Text.Wrap
            }
        }
    }

    Column {
        width: parent.width
        spacing: AppTheme.spacingM

        Label {
            text: AppLocalizations.listeningTitle
            font: AppTheme.titleMedium
        }
        Label {
            width: parent.width
            text: AppLocalizations.listeningIntro
            color: AppTheme.muted
            font: AppTheme.bodySmall
            wrapMode: Text.Wrap
        }

        SettingSwitch {
            objectName: "denoiseSwitch"
            width: parent.width
            visible: card.screen.listeningLoaded
            text: AppLocalizations.listeningNoise
            subtitle: AppLocalizations.listeningNoiseHint
            checked: card.screen.denoise
            onToggled: card.screen.setDenoise(checked)
        }
        SettingSwitch {
            objectName: "cloudSwitch"
            width: parent.width
            visible: card.screen.listeningLoaded
            text: AppLocalizations.listeningCloud
            subtitle: AppLocalizations.listeningCloudHint
            checked: card.screen.cloud
            onToggled: card.screen.setCloud(checked)
        }

        ExpansionTile {
            objectName: "listeningTerms"
            width: parent.width
            visible: terms.count > 0
            title: AppLocalizations.listeningTerms(terms.count)

            Flow {
                width: parent.width
                spacing: AppTheme.spacingXs

                Repeater {
                    id: terms
                    model: card.screen.listeningTerms
                    delegate: Chip {
                        required text
                    }
                }
            }
        }

        Label {
            objectName: "listeningNoTerms"
            width: parent.width
            visible: terms.count === 0
            text: AppLocalizations.listeningNoTerms
            color: AppTheme.muted
            font: AppTheme.bodySmall
            wrapMode: Text.Wrap
        }
    }
}
