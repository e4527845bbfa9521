#pragma once

#include <memory>

#include <QCoroTask>

#include "core/async/cubit.h"
#include "features/profile/presentation/profile_setup_cubit.h"

namespace tandiq {

// Whether the profile has a résumé, as the profile-setup banner shows it on
// its button ("Continue" with one, "Skip for now" without). False at creation
// and when reading fails; `load` reads the profile again (the profile screen
// calls it when shown).
class ProfileResumeCubit final : public Cubit<bool> {
public:
    static std::shared_ptr<ProfileResumeCubit> create(
        ProfileSetupCubit::ReadResumeName readResumeName);

    QCoro::Task<> load();

private:
    explicit ProfileResumeCubit(ProfileSetupCubit::ReadResumeName readResumeName);

    ProfileSetupCubit::ReadResumeName readResumeName_;
};

}  // namespace tandiq
