pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style
import Tandiq.Ui

// The live screen's status bar: the on-air light, the status text with the
// role line (or, while not live, the review notice), the compact and
// shortcuts buttons and the start or stop button. Denser on a tight window.
Item {
    id: bar

    property bool tight: false
    signal shortcutsRequested()
    // The review notice's way to the review.
    signal reviewRequested()

    readonly property bool live: LiveAssist.live
    readonly property real sidePadding: tight ? AppTheme.spacingM : AppTheme.pageMargin
    readonly property real verticalPadding: tight ? AppTheme.spacingXs : AppTheme.spacingM
    readonly property string statusText: LiveAssist.speechUnavailable ? AppLocalizations.liveSpeechUnavailable
                                       : LiveAssist.status === LiveAssist.Starting ? AppLocalizations.liveLoadingModel
                                       : LiveAssist.status === LiveAssist.Listening ? AppLocalizations.liveOnAir
                                       : LiveAssist.status === LiveAssist.Failure ? AppLocalizations.liveStopped
                                       : AppLocalizations.liveNotListening
    readonly property string roleLine: {
        const company = LiveAssist.company.trim();
        const role = LiveAssist.role.trim();
        if (company.length > 0 && role.length > 0) {
            return AppLocalizations.liveFor(role, company);
        }
        return role.length > 0 ? role : company;
    }

    implicitHeight: Math.max(texts.implicitHeight, startButton.implicitHeight, stopButton.implicitHeight)
                    + 2 * verticalPadding

    OnAirLight {
        id: light
        objectName: "statusLight"
        x: bar.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        size: bar.tight ? 10 : 12
        lightState: LiveAssist.status === LiveAssist.Starting ? LightState.Warming
                  : LiveAssist.status === LiveAssist.Listening ? LightState.OnAir
                  : LiveAssist.status === LiveAssist.Failure ? LightState.Fault
                  : LightState.Off
    }

    Column {
        id: texts
        anchors.left: light.right
        anchors.leftMargin: AppTheme.spacingS
        anchors.right: compactButton.left
        anchors.rightMargin: AppTheme.spacingXs
        anchors.verticalCenter: parent.verticalCenter
        spacing: AppTheme.spacingXxs

        Label {
            objectName: "statusText"
            width: parent.width
            text: bar.live && bar.tight && bar.roleLine.length > 0
                  ? bar.statusText + " \u00b7 " + bar.roleLine : bar.statusText
            font: bar.tight ? AppTheme.labelLarge : AppTheme.titleMedium
            color: bar.live ? AppTheme.text : AppTheme.muted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            objectName: "roleLine"
            visible: bar.live && !bar.tight && bar.roleLine.length > 0
            width: parent.width
            text: bar.roleLine
            font: AppTheme.bodySmall
            color: AppTheme.muted
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        ReviewNotice {
            visible: !bar.live && shows
            width: parent.width
            onOpenRequested: bar.reviewRequested()
        }
    }

    IconButton {
        id: compactButton
        objectName: "compactButton"
        anchors.right: shortcutsButton.left
        anchors.verticalCenter: parent.verticalCenter
        iconName: LiveAssist.compact ? "openInFull" : "pictureInPicture"
        toolTip: LiveAssist.compact ? AppLocalizations.liveFullWindow : AppLocalizations.liveCompactWindow
        onClicked: LiveAssist.toggleCompact()
    }

    IconButton {
        id: shortcutsButton
        objectName: "shortcutsButton"
        anchors.right: startButton.visible ? startButton.left : stopButton.left
        anchors.rightMargin: AppTheme.spacingS
        anchors.verticalCenter: parent.verticalCenter
        iconName: "keyboard"
        toolTip: AppLocalizations.liveKeyboardShortcuts
        onClicked: bar.shortcutsRequested()
    }

    Button {
        id: startButton
        objectName: "startButton"
        visible: !bar.live
        anchors.right: parent.right
        anchors.rightMargin: bar.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        text: AppLocalizations.liveStartListening
        iconName: "soundWave"
        leftPadding: bar.tight ? AppTheme.spacingL : AppTheme.spacingXl
        rightPadding: bar.tight ? AppTheme.spacingL : AppTheme.spacingXl
        topPadding: bar.tight ? 6 : 10
        bottomPadding: bar.tight ? 6 : 10
        onClicked: LiveAssist.start()
    }

    OutlinedButton {
        id: stopButton
        objectName: "stopButton"
        visible: bar.live
        anchors.right: parent.right
        anchors.rightMargin: bar.sidePadding
        anchors.verticalCenter: parent.verticalCenter
        text: AppLocalizations.liveStop
        iconName: "stop"
        topPadding: bar.tight ? 6 : 14
        bottomPadding: bar.tight ? 6 : 14
        leftPadding: bar.tight ? AppTheme.spacingL : 20
        rightPadding: bar.tight ? AppTheme.spacingL : 20
        onClicked: LiveAssist.stop()
    }
}
