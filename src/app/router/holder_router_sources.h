#pragma once

#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "app/router/router_sources.h"
#include "features/auth/presentation/auth_cubit.h"
#include "features/profile/presentation/profile_setup_cubit.h"

namespace tandiq {

// The router's sources over the app-wide holders: the sign-in holder, the
// mode holder and the profile-setup flag. Every new state of any of the
// three is a change. The mode picker has no step to wait for.
class HolderRouterSources final : public RouterSources {
public:
    HolderRouterSources(std::shared_ptr<AuthCubit> signIn, std::shared_ptr<AppModeCubit> mode,
                        std::shared_ptr<ProfileSetupCubit> profileSetup);

    RedirectState read() const override;
    Stream<Unit> changes() const override { return changes_; }
    QCoro::Task<> beforeModePick() override;

private:
    std::shared_ptr<AuthCubit> signIn_;
    std::shared_ptr<AppModeCubit> mode_;
    std::shared_ptr<ProfileSetupCubit> profileSetup_;
    Stream<Unit> changes_;
};

}  // namespace tandiq
