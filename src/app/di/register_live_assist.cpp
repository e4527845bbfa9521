/*
 * Assembles live assist around a single LiveAssistCubit: platform and data services go into the
 * repository, use cases wrap the repository, and the cubit receives the use cases together with
 * ListeningGuard and MicrophoneUse. DetectQuestion and WatchHotkeys bypass the repository and sit
 * directly on their own services. LiveAssistControl resolves to an adapter over that same cubit,
 * so practice mode, leaving the account and restarting act on the very holder that other users of
 * the locator get.
 */
#include "app/di/register_live_assist.h"

#include "app/di/register_use_case.h"
#include "app/startup/account_controls.h"
#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "features/live_assist/data/live_assist_repository_impl.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "features/live_assist/presentation/review_notice_cubit.h"

namespace tandiq {

namespace {

// The live holder as start-up sees it.
class LiveAssistHolderControl final : public LiveAssistControl {
public:
    // Shares ownership, so the cubit lives at least as long as this adapter. The pointer must not
    // be null, because the methods below dereference it unchecked.
    explicit LiveAssistHolderControl(std::shared_ptr<LiveAssistCubit> cubit)
        : cubit_(std::move(cubit)) {}

    // Each override returns the cubit's own task with no step added, so any ordering between these
    // calls is up to the cubit and the caller.
    QCoro::Task<> setPracticeMode(bool on) override { return cubit_->setPracticeMode(on); }
    QCoro::Task<> leaveAccount() override { return cubit_->leaveAccount(); }
    QCoro::Task<> restart() override { return cubit_->restart(); }

private:
    std::shared_ptr<LiveAssistCubit> cubit_;
};

}  // namespace

void registerLiveAssist(ServiceLocator& locator) {
    locator.registerLazySingleton<LiveAssistRepository>([](ServiceLocator& services) {
        // These services are resolved when the repository is first needed, so all of them must be
        // registered by then. registerPlatformServices supplies LoopcatchService,
        // MicRecordingService and MicCaptureService only when its module has a channel messenger;
        // without one, they need another registration.
        return std::make_shared<LiveAssistRepositoryImpl>(
            LiveAssistRepositoryImpl::Services{
                .loopcatch = services.get<LoopcatchService>(),
                .speechToText = services.get<SpeechToTextService>(),
                .llm = services.get<LlmService>(),
                .database = services.get<AppDatabase>(),
                .answerWindow = services.get<AnswerWindowService>(),
                .documentParser = services.get<DocumentParserService>(),
                .micRecording = services.get<MicRecordingService>(),
                .voiceProfile = services.get<VoiceProfile>(),
                .micCapture = services.get<MicCaptureService>(),
                .capabilities = services.get<DeviceCapabilities>(),
            },
            services.get<Clock>(), services.get<Sleeper>());
    });
    registerUseCase<StartListening, LiveAssistRepository>(locator);
    // Depends on QuestionDetectorService instead of the repository, so it is written out where its
    // neighbours use registerUseCase.
    locator.registerFactory<DetectQuestion>([](ServiceLocator& services) {
        return std::make_shared<DetectQuestion>(services.get<QuestionDetectorService>());
    });
    registerUseCase<GenerateAnswer, LiveAssistRepository>(locator);
    registerUseCase<SetCompactWindow, LiveAssistRepository>(locator);
    registerUseCase<LoadInterviewPrep, LiveAssistRepository>(locator);
    registerUseCase<HasVoiceProfile, LiveAssistRepository>(locator);
    registerUseCase<SaveInterviewPrep, LiveAssistRepository>(locator);
    registerUseCase<ReadJobDescription, LiveAssistRepository>(locator);
    registerUseCase<ToggleAnswerWindow, LiveAssistRepository>(locator);
    locator.registerFactory<WatchHotkeys>([](ServiceLocator& services) {
        return std::make_shared<WatchHotkeys>(services.get<HotkeyService>());
    });
    // The use cases are factories, but this builder runs once, so the cubit gets one set of them
    // for its whole life. A factory here would give the screen and LiveAssistControl separate
    // holders.
    locator.registerLazySingleton<LiveAssistCubit>([](ServiceLocator& services) {
        return LiveAssistCubit::create(
            LiveAssistCubit::UseCases{
                .startListening = services.get<StartListening>(),
                .detectQuestion = services.get<DetectQuestion>(),
                .generateAnswer = services.get<GenerateAnswer>(),
                .setCompactWindow = services.get<SetCompactWindow>(),
                .loadInterviewPrep = services.get<LoadInterviewPrep>(),
                .hasVoiceProfile = services.get<HasVoiceProfile>(),
                .saveInterviewPrep = services.get<SaveInterviewPrep>(),
                .readJobDescription = services.get<ReadJobDescription>(),
                .toggleAnswerWindow = services.get<ToggleAnswerWindow>(),
                .watchHotkeys = services.get<WatchHotkeys>(),
            },
            services.get<ListeningGuard>(), services.get<MicrophoneUse>());
    });
    // The live screen's review notice; the coaching wiring feeds it.
    locator.registerLazySingleton<ReviewNoticeCubit>(
        [](ServiceLocator&) { return ReviewNoticeCubit::create(); });
    // Resolving the control also creates the live cubit, with the use cases and services it is
    // built from, if nothing has asked for it before.
    locator.registerLazySingleton<LiveAssistControl>([](ServiceLocator& services) {
        return std::make_shared<LiveAssistHolderControl>(services.get<LiveAssistCubit>());
    });
}

}  // namespace tandiq
