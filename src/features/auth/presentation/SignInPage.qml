pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Auth
import Tandiq.Style
import Tandiq.Ui

// The only screen while nobody is signed in: the sign-in form, with the
// presentation panel beside it on expanded windows (two halves of equal
// width). The one form stays while the window changes size class, so what
// is typed survives resizing too.
Item {
    id: page

    readonly property bool expanded: Responsive.sizeClassFor(Window.width) === Responsive.Expanded

    ResponsiveLayout {
        width: parent.width / 2
        height: parent.height
        expanded: Component {
            Item {
                SignInPresentationPanel {
                    anchors.fill: parent
                }
                Rectangle {
                    objectName: "presentationHairline"
                    anchors.right: parent.right
                    width: AppTheme.hairline
                    height: parent.height
                    color: AppTheme.outline
                }
            }
        }
    }

    SignInForm {
        x: page.expanded ? parent.width / 2 : 0
        width: page.expanded ? parent.width / 2 : parent.width
        height: parent.height
    }
}
