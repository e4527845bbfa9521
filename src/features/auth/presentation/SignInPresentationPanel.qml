pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tandiq.L10n
import Tandiq.Style
import Tandiq.Ui

// What the product is, beside the form on wide windows; nothing in it can be
// pressed.
Item {
    id: panel
    objectName: "presentationPanel"

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(480, scroller.width - 48)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 14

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
                Layout.topMargin: 12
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
                Layout.topMargin: 12
                spacing: 6
                OnAirLight {
                    objectName: "sampleLight"
                    anchors.verticalCenter: parent.verticalCenter
                    lightState: LightState.OnAir
                    size: 9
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
                    spacing: 12

                    Label {
                        Layout.fillWidth: true
                        text: AppLocalizations.authSampleQuestion
                        font: AppTheme.titleMedium
                        wrapMode: Text.Wrap
                    }
                    Row {
                        spacing: 8
                        Repeater {
                            model: [AppLocalizations.authSampleTagProblemSolving,
                                    AppLocalizations.authSampleTagTeamwork]
                            delegate: Rectangle {
                                required property string modelData
                                width: tagText.implicitWidth + 20
                                height: 26
                                radius: height / 2
                                color: Qt.rgba(1, 0.71, 0.278, 0.14)
                                border.width: 1
                                border.color: Qt.rgba(1, 0.71, 0.278, 0.45)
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
                                Layout.topMargin: 2
                                Layout.rightMargin: 8
                                name: "arrowRight"
                                color: AppTheme.accent
                                implicitWidth: 16
                                implicitHeight: 16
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
                                color: Qt.rgba(AppTheme.text.r, AppTheme.text.g, AppTheme.text.b, 0.75)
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
                    Layout.topMargin: index === 0 ? 12 : 0
                    required property int index
                    spacing: 12
                    Icon {
                        name: parent.modelData.icon
                        color: AppTheme.muted
                        implicitWidth: 22
                        implicitHeight: 22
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
