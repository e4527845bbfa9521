pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Tandiq.Navigation
import Tandiq.Style

// A page whose screen is not built yet: it shows its title only, so the
// route, the shell and the navigation can be used, and pretends nothing.
Item {
    id: page

    required property PageScope scope
    property string title
    default property alias above: aboveTitle.data

    Column {
        x: AppTheme.pageMargin
        y: AppTheme.pageMargin
        width: parent.width - 2 * AppTheme.pageMargin
        spacing: AppTheme.spacingL

        Column {
            id: aboveTitle
            width: parent.width
        }

        Label {
            objectName: "pageTitle"
            width: parent.width
            text: page.title
            font: AppTheme.headlineSmall
            wrapMode: Text.Wrap
        }
    }
}
