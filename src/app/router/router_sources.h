#pragma once

#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "app/mode/profile_setup_cubit.h"
#include "app/router/app_router.h"
#include "app/router/stream_group_lite.h"
#include "features/auth/presentation/auth_state.h"

namespace tandiq {

// The router's sources over the app-wide holders: the sign-in holder (the
// AuthCubit, or anything with its state() and stream()), the mode holder and
// the profile-setup flag. Every new state of any of the three refreshes it.
template <class SignIn>
RouterSources routerSourcesFor(std::shared_ptr<SignIn> signIn, std::shared_ptr<AppModeCubit> mode,
                               std::shared_ptr<ProfileSetupCubit> profileSetup) {
    RouterSources sources;
    sources.read = [signIn, mode, profileSetup] {
        return RedirectState{signIn->state().status == AuthStatus::signedIn, profileSetup->state(),
                             mode->state()};
    };
    auto toUnit = [](const auto&) { return unit; };
    sources.refresh =
        StreamGroupLite::merge<Unit>({signIn->stream().map(toUnit), mode->stream().map(toUnit),
                                      profileSetup->stream().map(toUnit)});
    return sources;
}

}  // namespace tandiq
