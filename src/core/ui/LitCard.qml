pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Ui
import Tandiq.Style

// A card with the lit decoration; `active` makes its amber outline brighter.
Item {
    id: card

    property bool active: false
    property real padding: AppTheme.cardPadding
    default property alias content: contentHolder.data

    implicitWidth: contentHolder.childrenRect.width + 2 * padding
    implicitHeight: contentHolder.childrenRect.height + 2 * padding

    LitCardPainter {
        id: painter
        active: card.active
        x: -shadowMargin
        y: -shadowMargin
        width: card.width + 2 * shadowMargin
        height: card.height + 2 * shadowMargin
    }

    Item {
        id: contentHolder
        anchors.fill: parent
        anchors.margins: card.padding
    }
}
