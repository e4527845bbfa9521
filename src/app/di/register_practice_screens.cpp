/*
 * Connects the practice screens to the locator in two steps: factories say how each holder is
 * built from the use cases, and a bundle of functions lets the pages request holders without
 * naming the locator. A call to one of those functions reaches the matching factory, which
 * resolves the use cases at that moment.
 */
#include "app/di/register_practice_screens.h"

#include "features/practice/domain/practice_use_cases.h"
#include "features/practice/presentation/practice_day_cubit.h"
#include "features/practice/presentation/practice_history_cubit.h"
#include "features/practice/presentation/practice_home_cubit.h"
#include "features/practice/presentation/practice_session_cubit.h"
#include "features/practice/presentation/topics_cubit.h"

namespace tandiq {

void registerPracticeScreenHolders(ServiceLocator& locator) {
    // Being a factory, two requests give two separate holders, so a page opened again starts with
    // fresh screen state while its use cases still reach the shared repository.
    locator.registerFactory<PracticeHomeCubit>([](ServiceLocator& services) {
        return std::make_shared<PracticeHomeCubit>(
            services.get<GetPracticeHome>(), services.get<ListPracticeSessions>(),
            services.get<StartPracticeSession>(), services.get<SetKeySkill>(),
            services.get<AddKeySkill>());
    });
    locator.registerFactory<TopicsCubit>([](ServiceLocator& services) {
        return std::make_shared<TopicsCubit>(
            services.get<GetImproveTopics>(), services.get<StartPracticeSession>(),
            services.get<AddImproveTopic>(), services.get<RemoveImproveTopic>());
    });
    locator.registerFactory<PracticeHistoryCubit>([](ServiceLocator& services) {
        return std::make_shared<PracticeHistoryCubit>(services.get<ListPracticeSessions>());
    });
    locator.registerFactory<PracticeDayCubit>([](ServiceLocator& services) {
        return std::make_shared<PracticeDayCubit>(services.get<GetPracticeSession>(),
                                                  services.get<FinishPracticeSession>());
    });
}

// The functions capture the locator by reference and resolve on each call, so creating the bundle
// builds no holder. PracticeSessionCubit is not among the factories above: registerPractice
// registers it, and `session` works only once that has run.
PracticeScreenHolders practiceScreenHolders(ServiceLocator& services) {
    return PracticeScreenHolders{
        .home = [&services] { return services.get<PracticeHomeCubit>(); },
        .topics = [&services] { return services.get<TopicsCubit>(); },
        .history = [&services] { return services.get<PracticeHistoryCubit>(); },
        .day = [&services] { return services.get<PracticeDayCubit>(); },
        .session = [&services] { return services.get<PracticeSessionCubit>(); },
    };
}

}  // namespace tandiq
