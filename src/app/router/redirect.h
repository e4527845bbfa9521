#pragma once

#include <QString>
#include <optional>

#include "app/mode/app_mode.h"

namespace tandiq {

// What the redirect reads: whether the sign-in state is signed in (any other
// status counts as not signed in, whatever the form is doing), the
// profile-setup flag and the mode.
struct RedirectState {
    bool signedIn = false;
    bool profileSetup = false;
    std::optional<AppMode> mode;
};

// Where a location with `path` (no query) must go instead, or none to stay.
// The first rule that applies decides: not signed in leads to "/sign-in";
// the profile step to "/profile"; no mode to "/mode"; with a mode, "/sign-in"
// leads to the mode's home and "/" in practice mode to "/practice".
std::optional<QString> redirectFor(const RedirectState& state, const QString& path);

}  // namespace tandiq
