pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// What the product is, beside the form on wide windows; nothing in it can be
// pressed.
Item {
    id: panel
    objectName: "presentationPanel"

    // The panel's own proportions: its widest column, the gap between its
    // lines, the sample's light and the gap to its caption, and the sample's
    // tags.
    readonly property real maxContentWidth: 480
    readonly property real lineGap: 14
    readonly property real sampleLightSize: 9
    readonly property real captionGap: 6
    readonly property real tagHeight: 26
    readonly property real tagPadding: 10

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 2 * AppTheme.pageMargin)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(panel.maxContentWidth, scroller.width - 2 * AppTheme.pageMargin)
            x: (scroller.width - width) / 2
            y: Math.max(AppTheme.pageMargin, (scroller.height - implicitHeight) / 2)
            spacing: panel.lineGap

            Label {
                text: AppLocalizations.authBrand
                font: AppTheme.headlineMedium
                color: AppTheme.accent
            }
            Label {
                Layout.fillWidth: true
                text: AppLocalizations.authSlogan
                color: AppTheme.muted
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                Layout.topMargin: AppTheme.spacingM
                text: AppLocalizations.authPanelHeadline
                font: AppTheme.headlineSmall
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                text: AppLocalizations.authPanelBody
                color: AppTheme.muted
                font: AppTheme.bodyLarge
                lineHeight: AppTheme.bodyLargeLineHeight
                wrapMode: Text.Wrap
            }

            Row {
                Layout.topMargin: AppTheme.spacingM
                spacing: panel.captionGap
                OnAirLight {
                    objectName: "sampleLight"
                    anchors.verticalCenter: parent.verticalCenter
                    lightState: LightState.OnAir
                    size: panel.sampleLightSize
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: AppLocalizations.authSampleCaption
                    font: AppTheme.labelMedium
                    color: AppTheme.muted
                }
            }

            LitCard {
                objectName: "sampleCard"
                Layout.fillWidth: true
                Layout.preferredHeight: sample.implicitHeight + 2 * padding
                active: true

                ColumnLayout {
                    id: sample
                    width: parent.width
                    spacing: AppTheme.spacingM

                    Label {
                        Layout.fillWidth: true
                        text: AppLocalizations.authSampleQuestion
                        font: AppTheme.titleMedium
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: AppTheme.spacingS
                        Repeater {
                            model: [AppLocalizations.authSampleTagProblemSolving,
                                    AppLocalizations.authSampleTagTeamwork]
                            delegate: Rectangle {
                                required property string modelData
                                width: tagText.implicitWidth + 2 * panel.tagPadding
                                height: panel.tagHeight
                                radius: height / 2
                                color: AppTheme.accentTint14
                                border.width: AppTheme.hairline
                                border.color: AppTheme.accentTint45
                                Text {
                                    id: tagText
                                    anchors.centerIn: parent
                                    text: parent.modelData
                                    textFormat: Text.PlainText
                                    font: AppTheme.labelMedium
                                    color: AppTheme.accent
                                }
                            }
                        }
                    }
                    Repeater {
                        model: [AppLocalizations.authSampleScore, AppLocalizations.authSampleMissed,
                                AppLocalizations.authSampleNext]
                        delegate: RowLayout {
                            required property string modelData
                            readonly property int colon: modelData.indexOf(":") + 1
                            Layout.fillWidth: true
                            spacing: 0
                            Icon {
                                Layout.alignment: Qt.AlignTop
                                Layout.topMargin: AppTheme.spacingXxs
                                Layout.rightMargin: AppTheme.spacingS
                                name: "arrowRight"
                                color: AppTheme.accent
                                implicitWidth: AppTheme.smallIconSize
                                implicitHeight: AppTheme.smallIconSize
                            }
                            Text {
                                Layout.alignment: Qt.AlignTop
                                textFormat: Text.PlainText
                                font: AppTheme.labelLarge
                                color: AppTheme.text
                                text: parent.modelData.substring(0, parent.colon)
                            }
                            Text {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignTop
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                font: AppTheme.bodyMedium
                                color: AppTheme.textTint75
                                text: parent.modelData.substring(parent.colon)
                            }
                        }
                    }
                }
            }

            Repeater {
                model: [
                    { icon: "document", text: AppLocalizations.authFeatureQuestions },
                    { icon: "voice", text: AppLocalizations.authFeatureMock },
                    { icon: "trendingUp", text: AppLocalizations.authFeatureTopics }
                ]
                delegate: RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.topMargin: index === 0 ? AppTheme.spacingM : 0
                    required property int index
                    spacing: AppTheme.spacingM
                    Icon {
                        name: parent.modelData.icon
                        color: AppTheme.muted
                        implicitWidth: AppTheme.iconSize
                        implicitHeight: AppTheme.iconSize
                    }
                    Label {
                        Layout.fillWidth: true
                        text: parent.modelData.text
                        color: AppTheme.muted
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
