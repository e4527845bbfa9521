#pragma once

#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "app/startup/account_controls.h"
#include "features/profile/presentation/profile_setup_cubit.h"

namespace tandiq {

// The mode holder as start-up sees it.
class AppModeControl final : public ModeControl {
public:
    explicit AppModeControl(std::shared_ptr<AppModeCubit> cubit);

    void clear() override;
    bool isPractice() const override;
    Stream<bool> practiceStates() override;

private:
    std::shared_ptr<AppModeCubit> cubit_;
};

// The profile-setup flag as the account's enter hook sees it.
class ProfileSetupLoadControl final : public ProfileSetupControl {
public:
    explicit ProfileSetupLoadControl(std::shared_ptr<ProfileSetupCubit> cubit);

    QCoro::Task<> load() override;

private:
    std::shared_ptr<ProfileSetupCubit> cubit_;
};

}  // namespace tandiq
