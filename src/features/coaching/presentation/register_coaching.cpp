/*
 * Wires coaching into the service locator: one shared repository, one shared queue built on it,
 * and a new session holder for each page. The singletons are lazy, so registering builds none of
 * them; asking for the sources builds the queue and, through it, the repository.
 */
#include "features/coaching/presentation/register_coaching.h"

#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "features/coaching/data/coaching_repository_impl.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_scope.h"

namespace tandiq {

namespace {

// The longest rate-limit wait a coaching request accepts.
constexpr std::chrono::seconds kCoachingWaitLimit{60};

}  // namespace

void registerCoachingFeature(ServiceLocator& locator, CoachingLinks links) {
    locator.registerLazySingleton<CoachingRepository>([](ServiceLocator& services) {
        return std::make_shared<CoachingRepositoryImpl>(CoachingServices{
            .database = services.get<AppDatabase>(),
            .speechToText = services.get<SpeechToTextService>(),
            .llm = services.get<LlmService>(),
            .voiceProfile = services.get<VoiceProfile>(),
            .sleeper = services.get<Sleeper>(),
            .waitLimit = kCoachingWaitLimit,
        });
    });
    // The link is moved into the factory and called only when the queue is first built, so live
    // assist need not exist at registration. Creating the queue only subscribes it; a status or an
    // explicit call starts the first run.
    locator.registerLazySingleton<CoachingCubit>(
        [liveActivity = std::move(links.liveActivity)](ServiceLocator& services) {
            return CoachingCubit::create(services.get<CoachingRepository>(),
                                         services.get<AuthService>(), liveActivity(services),
                                         services.get<Clock>());
        });
    locator.registerFactory<SessionCoachingCubit>([](ServiceLocator& services) {
        return SessionCoachingCubit::create(services.get<CoachingRepository>());
    });
    locator.registerLazySingleton<SessionCoachingSources>([](ServiceLocator& services) {
        // The lambda keeps a reference to the locator and resolves a fresh holder at each open(),
        // so the locator must outlive the sources.
        return std::make_shared<SessionCoachingScopes>(
            [&services] { return services.get<SessionCoachingCubit>(); },
            services.get<CoachingCubit>());
    });
}

}  // namespace tandiq
