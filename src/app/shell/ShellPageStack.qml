pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Navigation
import Tandiq.Panels
import Tandiq.Router
import Tandiq.Style

// The shell's own navigator: every page of the matched route stacked, the
// last on top. A page coming on top fades in with an ease-out curve; one
// covered by a new page, or leaving the stack, fades out linearly beneath it
// (a leaving page stays until its fade has run). The live page also gets the
// window's panel sizes (its transcript pane).
Item {
    id: stack
    clip: true

    required property Panels panels

    // A list view only for its delayed removal: every row has no height, so
    // all pages sit at the same place, one over the other.
    ListView {
        anchors.fill: parent
        interactive: false
        model: Router.shellPages

        delegate: Item {
            id: row
            required property int index
            required property PageScope scope
            required property url component
            required property bool isTop
            required property string key

            width: stack.width
            height: 0
            z: leaving ? -1 : index
            property bool leaving: false

            ListView.onRemove: removal.start()

            SequentialAnimation {
                id: removal
                PropertyAction { target: row; property: "ListView.delayRemove"; value: true }
                // Leaving ends the "top" state, whose transition fades it out.
                PropertyAction { target: row; property: "leaving"; value: true }
                PauseAnimation { duration: AppTheme.pageTransitionMs }
                PropertyAction { target: row; property: "ListView.delayRemove"; value: false }
            }

            Item {
                id: pageFrame
                objectName: row.leaving ? "leavingPage:" + row.key : "page:" + row.key
                width: stack.width
                height: stack.height
                opacity: 0
                visible: opacity > 0
                enabled: row.isTop && !row.leaving

                states: State {
                    name: "top"
                    when: row.isTop && !row.leaving
                    PropertyChanges { target: pageFrame; opacity: 1 }
                }
                transitions: [
                    Transition {
                        to: "top"
                        NumberAnimation {
                            property: "opacity"
                            duration: AppTheme.pageTransitionMs
                            easing.type: Easing.OutCubic
                        }
                    },
                    Transition {
                        from: "top"
                        NumberAnimation {
                            property: "opacity"
                            duration: AppTheme.pageTransitionMs
                            easing.type: Easing.Linear
                        }
                    }
                ]

                Loader {
                    id: loader
                    anchors.fill: parent
                }

                Component.onCompleted: {
                    if (String(row.component).length > 0) {
                        loader.setSource(row.component, row.scope.page === "LiveAssistPage"
                                         ? { scope: row.scope, panels: stack.panels }
                                         : { scope: row.scope });
                    }
                }
            }
        }
    }
}
