#include "app/router/redirect.h"

#include <gtest/gtest.h>

#include "app/router/location.h"

namespace tandiq {
namespace {

// Every location the router serves, and one it does not.
const char* const kPaths[] = {
    "/sign-in",
    "/mode",
    "/",
    "/practice",
    "/practice/session/3",
    "/practice/topics",
    "/practice/history",
    "/practice/history/2",
    "/profile",
    "/history",
    "/history/5",
    "/nowhere",
};

// The expected redirect by the rules in order, written out independently of
// the implementation.
std::optional<QString> expected(bool signedIn, bool setup, std::optional<AppMode> mode,
                                const QString& path) {
    if (!signedIn)
        return path == "/sign-in" ? std::nullopt : std::optional<QString>("/sign-in");
    if (setup)
        return path == "/profile" ? std::nullopt : std::optional<QString>("/profile");
    if (!mode)
        return path == "/mode" ? std::nullopt : std::optional<QString>("/mode");
    if (path == "/sign-in") {
        return *mode == AppMode::practice ? QString("/practice") : QString("/");
    }
    if (path == "/" && *mode == AppMode::practice)
        return QString("/practice");
    return std::nullopt;
}

TEST(Redirect, EveryCombinationOfSignInSetupModeAndLocation) {
    // The redirect sees only whether the status is signed in; the form's
    // other statuses (sending or verifying a code) all count as signed out.
    for (bool signedIn : {false, true}) {
        for (bool setup : {false, true}) {
            for (std::optional<AppMode> mode :
                 {std::optional<AppMode>(), std::optional(AppMode::live),
                  std::optional(AppMode::practice)}) {
                for (const char* path : kPaths) {
                    const RedirectState state{signedIn, setup, mode};
                    EXPECT_EQ(redirectFor(state, path), expected(signedIn, setup, mode, path))
                        << "signedIn=" << signedIn << " setup=" << setup
                        << " mode=" << (mode ? static_cast<int>(*mode) : -1) << " at " << path;
                }
            }
        }
    }
}

TEST(Redirect, NamedCases) {
    const RedirectState signedOut{false, false, std::nullopt};
    EXPECT_EQ(redirectFor(signedOut, "/"), QString("/sign-in"));
    EXPECT_EQ(redirectFor(signedOut, "/sign-in"), std::nullopt);
    // Even a signed-out user with a mode or a setup flag goes to sign-in.
    EXPECT_EQ(redirectFor({false, true, AppMode::practice}, "/profile"), QString("/sign-in"));

    // The profile step comes before the mode step.
    EXPECT_EQ(redirectFor({true, true, std::nullopt}, "/mode"), QString("/profile"));
    EXPECT_EQ(redirectFor({true, true, AppMode::live}, "/profile"), std::nullopt);
    // A fresh sign-in lands on the mode picker, or on the profile step.
    EXPECT_EQ(redirectFor({true, false, std::nullopt}, "/sign-in"), QString("/mode"));
    EXPECT_EQ(redirectFor({true, true, std::nullopt}, "/sign-in"), QString("/profile"));

    const RedirectState practice{true, false, AppMode::practice};
    EXPECT_EQ(redirectFor(practice, "/"), QString("/practice"));
    EXPECT_EQ(redirectFor(practice, "/history"), std::nullopt);
    EXPECT_EQ(redirectFor(practice, "/mode"), std::nullopt) << "Switch mode stays reachable";
    EXPECT_EQ(redirectFor(practice, "/sign-in"), QString("/practice"));

    const RedirectState live{true, false, AppMode::live};
    EXPECT_EQ(redirectFor(live, "/sign-in"), QString("/"));
    EXPECT_EQ(redirectFor(live, "/practice/topics"), std::nullopt);
    EXPECT_EQ(redirectFor(live, "/"), std::nullopt);
}

TEST(Redirect, RedirectTargetsAreSettled) {
    // Following a redirect once always reaches a location that stays, so
    // navigation never loops.
    for (bool signedIn : {false, true}) {
        for (bool setup : {false, true}) {
            for (std::optional<AppMode> mode :
                 {std::optional<AppMode>(), std::optional(AppMode::live),
                  std::optional(AppMode::practice)}) {
                const RedirectState state{signedIn, setup, mode};
                for (const char* path : kPaths) {
                    QString at = path;
                    int hops = 0;
                    while (const auto next = redirectFor(state, at)) {
                        at = *next;
                        ASSERT_LE(++hops, 2) << path;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace tandiq
