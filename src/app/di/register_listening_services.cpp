/*
 * Registers the text services that listening reads; nothing is built until a service is first
 * requested, and its dependencies are resolved at that moment.
 */
#include "app/di/register_listening_services.h"

#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "core/glossary/glossary_service.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "core/services/question_detector/question_detector_service.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

void registerListeningServices(ServiceLocator& locator) {
    locator.registerLazySingleton<QuestionDetectorService>(
        [](ServiceLocator&) { return std::make_shared<QuestionDetectorService>(); });
    locator.registerLazySingleton<ListeningSettingsStore>([](ServiceLocator& services) {
        return std::make_shared<ListeningSettingsStore>(services.get<AppDatabase>(),
                                                        services.get<Clock>());
    });
    locator.registerLazySingleton<GlossaryService>([](ServiceLocator& services) {
        // The repository is resolved once and captured by shared pointer, so the glossary's
        // function keeps it alive. getProfile() runs anew on each call of that function, so the
        // glossary is not tied to the profile as it stood at construction.
        std::shared_ptr<ProfileRepository> profiles = services.get<ProfileRepository>();
        return std::make_shared<GlossaryService>([profiles] { return profiles->getProfile(); });
    });
}

}  // namespace tandiq
