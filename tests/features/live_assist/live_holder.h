#pragma once

#include <memory>

#include "core/services/hotkeys/hotkey_service.h"
#include "core/services/listening_guard/listening_guard.h"
#include "features/live_assist/domain/live_assist_repository.h"
#include "features/live_assist/presentation/live_assist_cubit.h"

namespace tandiq::test {

// The live holder with every use case over one repository, the real question
// detector, and the given hotkeys, guard and microphone use; shared by the
// tests and the benchmarks so they build the holder the same way.
inline std::shared_ptr<LiveAssistCubit> liveHolderOver(
    const std::shared_ptr<LiveAssistRepository>& repository, std::shared_ptr<HotkeyService> hotkeys,
    std::shared_ptr<ListeningGuard> guard,
    std::shared_ptr<MicrophoneUse> microphone = std::make_shared<MicrophoneUse>()) {
    return LiveAssistCubit::create(
        LiveAssistCubit::UseCases{
            .startListening = std::make_shared<StartListening>(repository),
            .detectQuestion =
                std::make_shared<DetectQuestion>(std::make_shared<QuestionDetectorService>()),
            .generateAnswer = std::make_shared<GenerateAnswer>(repository),
            .setCompactWindow = std::make_shared<SetCompactWindow>(repository),
            .loadInterviewPrep = std::make_shared<LoadInterviewPrep>(repository),
            .hasVoiceProfile = std::make_shared<HasVoiceProfile>(repository),
            .saveInterviewPrep = std::make_shared<SaveInterviewPrep>(repository),
            .readJobDescription = std::make_shared<ReadJobDescription>(repository),
            .toggleAnswerWindow = std::make_shared<ToggleAnswerWindow>(repository),
            .watchHotkeys = std::make_shared<WatchHotkeys>(std::move(hotkeys)),
        },
        std::move(guard), std::move(microphone));
}

}  // namespace tandiq::test
