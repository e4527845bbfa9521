/*
 * Feeds the router from three state holders. read() takes a snapshot of their current states,
 * while the merged stream tells only that one of them changed, so a listener has to call read()
 * after an event. The shared pointers keep the holders alive as long as this object.
 */
#include "app/router/holder_router_sources.h"

#include "core/async/stream_group_lite.h"

namespace tandiq {
namespace {

// The three streams carry different state types; mapping each state to the same unit value lets
// them merge into one.
Stream<Unit> anyNewState(const AuthCubit& signIn, const AppModeCubit& mode,
                         const ProfileSetupCubit& profileSetup) {
    auto toUnit = [](const auto&) { return unit; };
    return StreamGroupLite::merge<Unit>({signIn.stream().map(toUnit), mode.stream().map(toUnit),
                                         profileSetup.stream().map(toUnit)});
}

}  // namespace

// changes_ is built from the members because the parameters have been moved from by then. It must
// stay declared after them in the class, as members are initialized in declaration order.
HolderRouterSources::HolderRouterSources(std::shared_ptr<AuthCubit> signIn,
                                         std::shared_ptr<AppModeCubit> mode,
                                         std::shared_ptr<ProfileSetupCubit> profileSetup)
    : signIn_(std::move(signIn)),
      mode_(std::move(mode)),
      profileSetup_(std::move(profileSetup)),
      changes_(anyNewState(*signIn_, *mode_, *profileSetup_)) {}

RedirectState HolderRouterSources::read() const {
    return RedirectState{signIn_->state().status == AuthStatus::signedIn, profileSetup_->state(),
                         mode_->state()};
}

QCoro::Task<> HolderRouterSources::beforeModePick() {
    co_return;
}

}  // namespace tandiq
