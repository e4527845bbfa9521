#include "app/di/register_coaching.h"

#include "app/startup/account_controls.h"
#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "features/coaching/data/coaching_repository_impl.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/session_coaching_cubit.h"

namespace tandiq {

namespace {

// The longest rate-limit wait a coaching request accepts.
constexpr std::chrono::seconds kCoachingWaitLimit{60};

// The coaching queue as start-up sees it.
class CoachingQueueControl final : public CoachingControl {
public:
    explicit CoachingQueueControl(std::shared_ptr<CoachingCubit> cubit)
        : cubit_(std::move(cubit)) {}

    QCoro::Task<> hold(bool on) override { return cubit_->hold(on); }
    QCoro::Task<> leaveAccount() override { return cubit_->leaveAccount(); }
    QCoro::Task<> restart() override { return cubit_->restart(); }

private:
    std::shared_ptr<CoachingCubit> cubit_;
};

}  // namespace

void registerCoaching(ServiceLocator& locator) {
    locator.registerLazySingleton<CoachingRepository>([](ServiceLocator& services) {
        return std::make_shared<CoachingRepositoryImpl>(CoachingServices{
            .database = services.get<AppDatabase>(),
            .speechToText = services.get<SpeechToTextService>(),
            .llm = services.get<LlmService>(),
            .voiceProfile = services.get<VoiceProfile>(),
            .sleeper = std::make_shared<TimerSleeper>(),
            .waitLimit = kCoachingWaitLimit,
        });
    });
    locator.registerLazySingleton<CoachingCubit>([](ServiceLocator& services) {
        return CoachingCubit::create(services.get<CoachingRepository>(),
                                     services.get<AuthService>(), services.get<LiveAssistCubit>());
    });
    locator.registerFactory<SessionCoachingCubit>([](ServiceLocator& services) {
        return SessionCoachingCubit::create(services.get<CoachingRepository>());
    });
    locator.registerLazySingleton<CoachingControl>([](ServiceLocator& services) {
        return std::make_shared<CoachingQueueControl>(services.get<CoachingCubit>());
    });
}

}  // namespace tandiq
