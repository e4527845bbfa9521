import QtQuick
import Tandiq.Router

// The shell's own navigator: every page of the matched route stacked, the
// last on top. A page coming on top fades in; one covered by a new page
// fades out beneath it.
Item {
    id: stack
    clip: true

    Repeater {
        model: Router.shellPages

        delegate: Item {
            id: pageFrame
            required property PageScope scope
            required property url component
            required property bool isTop
            required property string key

            objectName: "page:" + key
            width: stack.width
            height: stack.height
            opacity: 0
            visible: opacity > 0
            enabled: isTop

            states: State {
                name: "top"
                when: pageFrame.isTop
                PropertyChanges { target: pageFrame; opacity: 1 }
            }
            transitions: [
                Transition {
                    to: "top"
                    NumberAnimation { property: "opacity"; duration: 300; easing.type: Easing.OutCubic }
                },
                Transition {
                    from: "top"
                    NumberAnimation { property: "opacity"; duration: 300; easing.type: Easing.Linear }
                }
            ]

            Loader {
                id: loader
                anchors.fill: parent
            }

            Component.onCompleted: {
                if (component.toString().length > 0) {
                    loader.setSource(component, { scope: scope });
                }
            }
        }
    }
}
