/*
 * Builds the practice engine and the holders of its screens. Data passes from a screen's cubit
 * through its use cases to one shared PracticeRepository, which works over the database and the AI
 * client. Cubits are created anew for each request, so what must outlast a visit belongs in the
 * repository or in the VoiceSettings singleton. Builders resolve their dependencies lazily, so
 * both functions here may run in either order, provided both have run before a practice screen
 * opens.
 */
#include "app/di/register_practice.h"

#include "app/di/register_use_case.h"
#include "core/database/app_database.h"
#include "core/profile/profile_store.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/usecases/add_improve_topic.h"
#include "features/practice/domain/usecases/add_key_skill.h"
#include "features/practice/domain/usecases/finish_practice_session.h"
#include "features/practice/domain/usecases/get_improve_topics.h"
#include "features/practice/domain/usecases/get_practice_home.h"
#include "features/practice/domain/usecases/get_practice_session.h"
#include "features/practice/domain/usecases/list_practice_sessions.h"
#include "features/practice/domain/usecases/next_practice_question.h"
#include "features/practice/domain/usecases/remove_improve_topic.h"
#include "features/practice/domain/usecases/set_key_skill.h"
#include "features/practice/domain/usecases/skip_practice_question.h"
#include "features/practice/domain/usecases/start_practice_session.h"
#include "features/practice/domain/usecases/submit_practice_answer.h"
#include "features/practice/presentation/practice_day_cubit.h"
#include "features/practice/presentation/practice_history_cubit.h"
#include "features/practice/presentation/practice_home_cubit.h"
#include "features/practice/presentation/practice_session_cubit.h"
#include "features/practice/presentation/topics_cubit.h"

namespace tandiq {

void registerPractice(ServiceLocator& locator) {
    // The profile store and the random source are created in place and not registered, so they
    // belong to this repository alone. AppDatabase is a singleton, so the profile store and the
    // repository work on the same database object although it is resolved twice.
    locator.registerLazySingleton<PracticeRepository>([](ServiceLocator& services) {
        return std::make_shared<PracticeRepositoryImpl>(
            services.get<AppDatabase>(), services.get<LlmService>(),
            std::make_shared<ProfileDocumentStore>(services.get<AppDatabase>()),
            std::make_shared<SeededPracticeRandom>(), services.get<Clock>(),
            services.get<Sleeper>());
    });
    // Each of these use cases is built over the same repository instance, so starting, answering,
    // skipping and finishing share whatever state it holds, even when different cubits call them.
    registerUseCase<StartPracticeSession, PracticeRepository>(locator);
    registerUseCase<GetImproveTopics, PracticeRepository>(locator);
    registerUseCase<AddImproveTopic, PracticeRepository>(locator);
    registerUseCase<RemoveImproveTopic, PracticeRepository>(locator);
    registerUseCase<NextPracticeQuestion, PracticeRepository>(locator);
    registerUseCase<SubmitPracticeAnswer, PracticeRepository>(locator);
    registerUseCase<SkipPracticeQuestion, PracticeRepository>(locator);
    registerUseCase<FinishPracticeSession, PracticeRepository>(locator);
    registerUseCase<ListPracticeSessions, PracticeRepository>(locator);
    registerUseCase<GetPracticeSession, PracticeRepository>(locator);
    registerUseCase<GetPracticeHome, PracticeRepository>(locator);
    registerUseCase<SetKeySkill, PracticeRepository>(locator);
    registerUseCase<AddKeySkill, PracticeRepository>(locator);
    // A singleton, unlike the session holder that receives it: the settings object outlives a
    // visit, so the next session gets the same one. As a factory, each visit would start from a
    // new VoiceSettings.
    locator.registerLazySingleton<VoiceSettings>(
        [](ServiceLocator&) { return std::make_shared<VoiceSettings>(); });
    // A fresh session holder for every visit of the session screen.
    locator.registerFactory<PracticeSessionCubit>([](ServiceLocator& services) {
        // The hotkeys, microphone and listening guard are the same instances that live assist
        // resolves, so the two features meet on shared devices. MicCaptureService and
        // TextToSpeechService come from registerPlatformServices only with a channel messenger;
        // without one, they must be registered elsewhere before a session holder is requested.
        return PracticeSessionCubit::create(PracticeSessionCubit::Services{
            .nextQuestion = services.get<NextPracticeQuestion>(),
            .submitAnswer = services.get<SubmitPracticeAnswer>(),
            .skipQuestion = services.get<SkipPracticeQuestion>(),
            .finishSession = services.get<FinishPracticeSession>(),
            .hotkeys = services.get<HotkeyService>(),
            .microphone = services.get<MicCaptureService>(),
            .speechToText = services.get<SpeechToTextService>(),
            .textToSpeech = services.get<TextToSpeechService>(),
            .voiceSettings = services.get<VoiceSettings>(),
            .guard = services.get<ListeningGuard>(),
            .sleeper = services.get<Sleeper>(),
        });
    });
}

// The builders below depend on the use cases that registerPractice adds; they are looked up when a
// holder is made, not here.
void registerPracticeScreenHolders(ServiceLocator& locator) {
    locator.registerFactory<PracticeHomeCubit>([](ServiceLocator& services) {
        // StartPracticeSession goes to this holder and to TopicsCubit, the two registered here
        // that can begin a session. This one can also change the key skills.
        return PracticeHomeCubit::create(services.get<GetPracticeHome>(),
                                         services.get<ListPracticeSessions>(),
                                         services.get<StartPracticeSession>(),
                                         services.get<SetKeySkill>(), services.get<AddKeySkill>());
    });
    locator.registerFactory<TopicsCubit>([](ServiceLocator& services) {
        return TopicsCubit::create(
            services.get<GetImproveTopics>(), services.get<StartPracticeSession>(),
            services.get<AddImproveTopic>(), services.get<RemoveImproveTopic>());
    });
    locator.registerFactory<PracticeHistoryCubit>([](ServiceLocator& services) {
        return PracticeHistoryCubit::create(services.get<ListPracticeSessions>());
    });
    // Besides reading a session, this holder receives FinishPracticeSession, so a session can be
    // finished from here as well as from the session holder.
    locator.registerFactory<PracticeDayCubit>([](ServiceLocator& services) {
        return PracticeDayCubit::create(services.get<GetPracticeSession>(),
                                        services.get<FinishPracticeSession>());
    });
}

}  // namespace tandiq
