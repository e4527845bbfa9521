#include "app/di/register_profile.h"

#include "core/database/app_database.h"
#include "features/profile/data/profile_repository_impl.h"
#include "features/profile/domain/usecases/get_profile.h"

namespace tandiq {
namespace {

QCoro::Task<Result<std::optional<QString>>> readResumeName(std::shared_ptr<GetProfile> getProfile) {
    const Result<Profile> profile = co_await getProfile->call();
    if (profile.isFailure()) {
        co_return profile.failure();
    }
    co_return profile.value().resumeName;
}

}  // namespace

void registerProfile(ServiceLocator& locator) {
    locator.registerLazySingleton<ProfileRepository>([](ServiceLocator& services) {
        return std::make_shared<ProfileRepositoryImpl>(services.get<AppDatabase>());
    });
    locator.registerFactory<GetProfile>([](ServiceLocator& services) {
        return std::make_shared<GetProfile>(services.get<ProfileRepository>());
    });
}

ProfileSetupCubit::ReadResumeName resumeNameReader(ServiceLocator& locator) {
    // The locator lives as long as the process's holders.
    return [&locator] { return readResumeName(locator.get<GetProfile>()); };
}

}  // namespace tandiq
