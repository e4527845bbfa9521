/*
 * Wires the profile from its repository up to the page's cubit, and offers a separate reader of
 * the résumé's name for the profile-setup flag. The page and the reader both go through GetProfile
 * to the one ProfileRepository, so they read from the same source. The repository draws on the
 * database, the document parser and the AI client, which must be registered before it is first
 * requested.
 */
#include "app/di/register_profile.h"

#include "app/di/register_use_case.h"
#include "core/database/app_database.h"
#include "core/services/document_parser/document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "features/profile/data/profile_repository_impl.h"
#include "features/profile/domain/usecases/analyze_resume_skills.h"
#include "features/profile/domain/usecases/delete_story.h"
#include "features/profile/domain/usecases/get_profile.h"
#include "features/profile/domain/usecases/save_experience_years.h"
#include "features/profile/domain/usecases/save_notes.h"
#include "features/profile/domain/usecases/save_skills.h"
#include "features/profile/domain/usecases/save_story.h"
#include "features/profile/domain/usecases/upload_resume.h"
#include "features/profile/presentation/profile_cubit.h"

namespace tandiq {
namespace {

// The use case is taken by value on purpose: the coroutine frame then owns a share of it and keeps
// it alive across the co_await. A reference could dangle once the caller's temporary is gone.
QCoro::Task<Result<std::optional<QString>>> readResumeName(std::shared_ptr<GetProfile> getProfile) {
    const Result<Profile> profile = co_await getProfile->call();
    // value() may be read only after this check. A failed read passes its failure on, a profile
    // without a résumé succeeds with an empty optional, and one with "cv.pdf" succeeds holding
    // that name, so callers can tell "none" from "could not read".
    if (profile.isFailure()) {
        co_return profile.failure();
    }
    co_return profile.value().resumeName;
}

}  // namespace

void registerProfile(ServiceLocator& locator) {
    // One instance serves the use cases below and also GlossaryService, which reads the profile
    // directly from the repository.
    locator.registerLazySingleton<ProfileRepository>([](ServiceLocator& services) {
        return std::make_shared<ProfileRepositoryImpl>(services.get<AppDatabase>(),
                                                       services.get<DocumentParserService>(),
                                                       services.get<LlmService>());
    });
    registerUseCase<GetProfile, ProfileRepository>(locator);
    registerUseCase<UploadResume, ProfileRepository>(locator);
    registerUseCase<AnalyzeResumeSkills, ProfileRepository>(locator);
    registerUseCase<SaveStory, ProfileRepository>(locator);
    registerUseCase<DeleteStory, ProfileRepository>(locator);
    registerUseCase<SaveSkills, ProfileRepository>(locator);
    registerUseCase<SaveExperienceYears, ProfileRepository>(locator);
    registerUseCase<SaveNotes, ProfileRepository>(locator);
    locator.registerFactory<ProfileCubit>([](ServiceLocator& services) {
        return ProfileCubit::create(ProfileCubit::UseCases{
            .getProfile = services.get<GetProfile>(),
            .uploadResume = services.get<UploadResume>(),
            .saveNotes = services.get<SaveNotes>(),
            .analyzeResumeSkills = services.get<AnalyzeResumeSkills>(),
            .saveStory = services.get<SaveStory>(),
            .deleteStory = services.get<DeleteStory>(),
            .saveSkills = services.get<SaveSkills>(),
            .saveExperienceYears = services.get<SaveExperienceYears>(),
        });
    });
}

// GetProfile is resolved on each call, so nothing is read until the flag asks. The lambda is not a
// coroutine itself; it passes the use case as an argument to one, so a reading in progress does
// not depend on the lambda's captures staying alive.
ProfileSetupCubit::ReadResumeName resumeNameReader(ServiceLocator& locator) {
    // The locator lives as long as the process's holders.
    return [&locator] { return readResumeName(locator.get<GetProfile>()); };
}

}  // namespace tandiq
