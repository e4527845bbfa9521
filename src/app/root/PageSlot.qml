pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Style

// One place a root page is shown in. The application root has two: the page
// coming in fades in with an ease-out curve in one while the page it
// replaces fades out linearly in the other, after which that one is emptied.
Loader {
    id: slot

    opacity: 0
    visible: opacity > 0

    function fadeIn() {
        fadeOutAnimation.stop();
        enabled = true;
        z = 1;
        opacity = 0;
        fadeInAnimation.restart();
    }
    function fadeOut() {
        fadeInAnimation.stop();
        enabled = false;
        z = 0;
        fadeOutAnimation.restart();
    }

    NumberAnimation {
        id: fadeInAnimation
        target: slot
        property: "opacity"
        to: 1
        duration: AppTheme.pageTransitionMs
        easing.type: Easing.OutCubic
    }
    NumberAnimation {
        id: fadeOutAnimation
        target: slot
        property: "opacity"
        to: 0
        duration: AppTheme.pageTransitionMs
        easing.type: Easing.Linear
        onFinished: slot.source = ""
    }
}
