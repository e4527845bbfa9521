/*
 * Decides where the user belongs by fixed priority: sign-in, then the profile step, then the mode.
 * It keeps no state and answers one hop at a time; the router asks again with the new path until
 * there is no answer.
 */
#include "app/router/redirect.h"

namespace tandiq {
namespace {

// No answer at `place` itself is what ends the router's loop; "/sign-in" would otherwise lead to
// itself until the limit.
std::optional<QString> onlyAt(const QString& path, const QString& place) {
    if (path == place) {
        return std::nullopt;
    }
    return place;
}

}  // namespace

std::optional<QString> redirectFor(const RedirectState& state, const QString& path) {
    if (!state.signedIn) {
        return onlyAt(path, QStringLiteral("/sign-in"));
    }
    if (state.profileSetup) {
        return onlyAt(path, QStringLiteral("/profile"));
    }
    if (!state.mode) {
        return onlyAt(path, QStringLiteral("/mode"));
    }
    const bool practice = *state.mode == AppMode::practice;
    if (path == QStringLiteral("/sign-in")) {
        return practice ? QStringLiteral("/practice") : QStringLiteral("/");
    }
    if (path == QStringLiteral("/") && practice) {
        return QStringLiteral("/practice");
    }
    // With a mode set, "/profile" and "/mode" stay open, so the user can return to them.
    return std::nullopt;
}

}  // namespace tandiq
