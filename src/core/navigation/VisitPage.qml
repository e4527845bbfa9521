pragma ComponentBehavior: Bound
import QtQuick
import Tandiq.Navigation

// A page whose visit has a view model (its scope's holder, a
// VisitViewModel). The page takes the view model over as it is made and
// stops reading the scope: the router closes the visit and drops the scope
// as soon as the page starts to fade out, and the page goes on showing what
// it had until it is gone. A page reads the view model through a typed
// property of its own (`readonly property X x: visit as X`).
Item {
    id: page

    required property PageScope scope
    // This visit's view model: bound while the page is being made, then
    // taken, so it stays when the scope goes.
    property VisitViewModel visit: scope.holder as VisitViewModel
    // The visit is on: false once the router closed it, while the page
    // fades out. What the page does of itself (not from its view model's
    // signals or the user's input, which the fading page no longer takes)
    // asks this first.
    readonly property bool visiting: scope !== null && !scope.closed

    Component.onCompleted: {
        visit = scope.holder as VisitViewModel;
        visit.stayWith(page);
    }
}
