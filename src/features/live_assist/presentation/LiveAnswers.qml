pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.L10n
import Tandiq.LiveAssist
import Tandiq.Style
import Tandiq.Ui

// The answers area: while live, the cards (newest first, the first drawn as
// the newest) or, before the first card, the ready note; while not live, the
// prep panel with the cards of a failed session below it.
Item {
    id: area

    property bool tight: false
    // Room kept free at the top for a header that lies over the area.
    property real topInset: 0

    readonly property bool live: LiveAssist.live
    readonly property real margin: tight ? AppTheme.spacingM : AppTheme.pageMargin

    // Live: the cards alone, newest first, created as they scroll in. The
    // list follows the newest card: it shows it whole at the top when a card
    // arrives, when the window is shown again and when a header starts or
    // stops lying over the list, unless the person scrolled away from the top
    // (by dragging, flicking, the wheel or the scroll bar); scrolling back to
    // the top follows again. Moving it from the keyboard counts as scrolling.
    ListView {
        id: cards
        objectName: "answerCards"
        anchors.fill: parent
        visible: area.live && count > 0
        clip: true
        topMargin: area.topInset + area.margin
        bottomMargin: area.margin
        model: area.live ? LiveAssist.cards : null
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            onPressedChanged: if (!pressed) cards.noteWherePersonLeftIt()
        }
        Keys.onPressed: event => cardKeeper.scrollByKey(event)

        KeepFocusInView {
            id: cardKeeper
            flickable: cards
            topInset: area.topInset
            onScrolled: cards.noteWherePersonLeftIt()
        }

        property bool followsNewest: true

        function noteWherePersonLeftIt() {
            followsNewest = atYBeginning;
        }
        // Cards that arrived while the window was hidden are laid out first:
        // the top is where the newest card is now.
        function showNewest() {
            if (followsNewest) {
                forceLayout();
                contentY = originY - topMargin;
            }
        }

        onMovementEnded: noteWherePersonLeftIt()
        // After the layout that counted the new card, not inside it.
        // (qmllint 6.4 takes Qt.callLater for an untyped property: its
        // warning is switched off on the call.)
        onCountChanged: Qt.callLater(showNewest) // qmllint disable type
        onTopMarginChanged: showNewest()
        Connections {
            target: cards.Window.window
            function onVisibleChanged() {
                if (cards.Window.window.visible) {
                    cards.showNewest();
                }
            }
        }

        delegate: Item {
            id: row
            required property int index
            required property string question
            required property string answer
            required property string status
            required property string error
            readonly property bool newest: index === 0
            width: cards.width
            // The gap after the newest card is larger than between the others.
            height: card.height + (newest ? AppTheme.spacingXl : AppTheme.spacingM)

            QaCard {
                id: card
                objectName: "qaCard" + row.index
                x: area.margin
                width: row.width - 2 * area.margin
                question: row.question
                answer: row.answer
                status: row.status
                error: row.error
                newest: row.newest
                tight: area.tight
            }
        }
    }

    // Not live: the prep panel, and below it the cards a failed session left,
    // each after a gap of 12 and drawn as an older card.
    Flickable {
        id: prep
        objectName: "prepArea"
        anchors.fill: parent
        visible: !area.live
        clip: true
        topMargin: area.topInset + area.margin
        bottomMargin: area.margin
        contentWidth: width
        contentHeight: prepColumn.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => focusKeeper.scrollByKey(event)

        KeepFocusInView {
            id: focusKeeper
            flickable: prep
            topInset: area.topInset
        }
        onTopMarginChanged: contentY = -topMargin

        Column {
            id: prepColumn
            x: area.margin
            width: prep.width - 2 * area.margin
            spacing: AppTheme.spacingM

            PrepPanel {
                width: Math.min(parent.width, AppTheme.cardColumnMaxWidth)
            }
            Repeater {
                model: area.live ? null : LiveAssist.cards
                delegate: QaCard {
                    required property int index
                    objectName: "qaCard" + index
                    width: prepColumn.width
                    tight: area.tight
                }
            }
        }
    }

    Flickable {
        objectName: "readyNote"
        anchors.fill: parent
        visible: area.live && cards.count === 0
        contentHeight: Math.max(height, note.implicitHeight + 2 * area.margin + area.topInset)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: note
            width: Math.min(parent.width - 2 * area.margin, 420)
            x: (parent.width - width) / 2
            y: Math.max(area.margin + area.topInset, (parent.height - implicitHeight) / 2)
            spacing: AppTheme.spacingM

            OnAirLight {
                anchors.horizontalCenter: parent.horizontalCenter
                size: 20
                lightState: LightState.Off
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: AppLocalizations.liveReadyTitle
                font: AppTheme.headlineSmall
                wrapMode: Text.Wrap
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: AppLocalizations.liveReadyBody
                font: AppTheme.bodyMedium
                color: AppTheme.muted
                wrapMode: Text.Wrap
                lineHeight: AppTheme.bodyMediumLineHeight
            }
        }
    }
}
