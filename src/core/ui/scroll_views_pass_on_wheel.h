#pragma once

namespace tandiq {

// Lets a turn of the mouse wheel that a scroll view's content did not scroll
// by go on to the view around it: a text field's box with nothing more to
// show that way leaves the wheel to the page it lies in. The toolkit's scroll
// view keeps every turn that reaches it, also the ones its content passed on
// (with nothing to scroll, or at its end). Installs one filter of the process
// on the application (once).
void letScrollViewsPassOnTheWheel();

}  // namespace tandiq
