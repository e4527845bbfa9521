pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style
import QtQuick.Templates as T

// A modal dialog centred in the window: the title, what the dialog declares
// inside it (one item under the other, as wide as the dialog's content) and
// its footer. The dialog is never taller than the window leaves room for:
// in a low window what it shows between the title and the footer scrolls,
// the control with the keyboard focus is kept in view and Page Up and Page
// Down scroll, as on a page (also from the footer's buttons).
T.Dialog {
    id: control

    // What the dialog shows between its title and its footer.
    default property alias content: body.data
    // A kit icon before the title; none when empty.
    property string iconName
    // The window's overlay, which the dialog is centred in.
    readonly property Item overlay: T.Overlay.overlay
    // The least room left between the dialog and the window's edges.
    readonly property real windowMargin: AppTheme.spacingL

    // Brings a part of what the dialog shows into view, as the keyboard
    // focus does for the control that has it (a field with its caption).
    function bringIntoView(item) {
        focusKeeper.bringIntoView(item);
    }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            contentWidth + leftPadding + rightPadding,
                            implicitHeaderWidth, implicitFooterWidth)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             contentHeight + topPadding + bottomPadding
                             + (implicitHeaderHeight > 0 ? implicitHeaderHeight + spacing : 0)
                             + (implicitFooterHeight > 0 ? implicitFooterHeight + spacing : 0))
    height: Math.min(implicitHeight, overlay ? overlay.height - 2 * windowMargin : implicitHeight)
    padding: 24
    topPadding: 16
    modal: true
    anchors.centerIn: overlay

    background: Rectangle {
        color: AppTheme.surface
        radius: AppTheme.dialogRadius
    }

    contentItem: contentView
    // The view that scrolls what the dialog shows, made apart from the
    // content item: ids inside an object given to it would make its
    // assignment immediate.
    readonly property Flickable contentView: Flickable {
        id: scroller
        objectName: "dialogContent"
        implicitWidth: body.implicitWidth
        implicitHeight: body.implicitHeight
        contentWidth: width
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        // Only while it scrolls: the focus rings of controls at its sides
        // lie just outside it.
        clip: contentHeight > height
        T.ScrollBar.vertical: ScrollBar {}

        Column {
            id: body
            width: scroller.width
        }

        // Shortcuts rather than keys the content passes up: the footer lies
        // outside it.
        Shortcut {
            sequence: "PgUp"
            enabled: control.opened
            onActivated: control.focusKeeper.scrollPage(-1)
        }
        Shortcut {
            sequence: "PgDown"
            enabled: control.opened
            onActivated: control.focusKeeper.scrollPage(1)
        }
    }

    readonly property KeepFocusInView focusKeeper: KeepFocusInView {
        flickable: scroller
    }

    header: Text {
        id: heading
        readonly property bool hasIcon: control.iconName.length > 0
        text: control.title
        visible: control.title.length > 0
        textFormat: Text.PlainText
        font: AppTheme.headlineSmall
        color: AppTheme.text
        padding: 24
        bottomPadding: 0
        leftPadding: hasIcon ? 24 + AppTheme.iconSize + AppTheme.spacingS : 24
        wrapMode: Text.Wrap

        FontMetrics {
            id: headingMetrics
            font: heading.font
        }
        Icon {
            objectName: "dialogTitleIcon"
            visible: heading.hasIcon
            name: control.iconName
            color: AppTheme.accent
            width: AppTheme.iconSize
            height: AppTheme.iconSize
            x: 24
            // Centred on the title's first line.
            y: heading.topPadding + (headingMetrics.height - height) / 2
        }
    }

    T.Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    T.Overlay.modeless: Rectangle { color: "transparent" }
}
