#pragma once

#include "core/di/service_locator.h"
#include "features/profile/presentation/profile_setup_cubit.h"

namespace tandiq {

// The registrations of the profile: ProfileRepository ->
// ProfileRepositoryImpl (a lazy singleton over AppDatabase, the document
// parser and the AI client), its eight use cases and ProfileCubit (factories:
// a new holder for every visit of the profile page).
void registerProfile(ServiceLocator& locator);

// The profile-setup flag's reading: the résumé's file name of the profile
// that GetProfile reads (none without a résumé), or its failure.
ProfileSetupCubit::ReadResumeName resumeNameReader(ServiceLocator& locator);

}  // namespace tandiq
