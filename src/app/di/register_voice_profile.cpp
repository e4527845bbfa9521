/*
 * Registers the shared microphone-use object and the factory for the cubit of the voice profile.
 */
#include "app/di/register_voice_profile.h"

#include "core/async/clock.h"
#include "features/profile/presentation/voice_profile_cubit.h"

namespace tandiq {

void registerVoiceProfile(ServiceLocator& locator) {
    locator.registerLazySingleton<MicrophoneUse>(
        [](ServiceLocator&) { return std::make_shared<MicrophoneUse>(); });
    // Each cubit is new, but MicrophoneUse is the same object every time, which lets separate
    // users see one another's use; as a factory it would lose that.
    locator.registerFactory<VoiceProfileCubit>([](ServiceLocator& services) {
        return VoiceProfileCubit::create(VoiceProfileCubit::Services{
            .speakerId = services.get<SpeakerIdService>(),
            .voiceprints = services.get<VoiceprintStore>(),
            .microphone = services.get<MicCaptureService>(),
            .settings = services.get<ListeningSettingsStore>(),
            .microphoneUse = services.get<MicrophoneUse>(),
            .clock = services.get<Clock>(),
        });
    });
}

}  // namespace tandiq
