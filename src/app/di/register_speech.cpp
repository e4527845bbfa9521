/*
 * Hands the locator a builder for each speech service; since they are lazy singletons, registering
 * builds nothing. Each builder resolves what it needs from the locator passed to it, so these
 * registrations may stand in any order, but their dependencies must be registered before the first
 * request. The voice profile is built last in the chain, as it pulls in the voiceprint store and
 * the speaker-id service.
 */
#include "app/di/register_speech.h"

#include "core/async/clock.h"
#include "core/config/app_config.h"
#include "core/database/scope/user_database_executor.h"
#include "core/glossary/glossary_service.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "core/services/llm/llm_service.h"
#include "core/services/secret_store/secret_store.h"
#include "core/services/speaker_id/sherpa_speaker_id_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"

namespace tandiq {

void registerSpeech(ServiceLocator& locator) {
    locator.registerLazySingleton<SpeechToTextService>([](ServiceLocator& services) {
        // Resolved once, when the service is built; the functions below capture these pointers and
        // so keep the services alive.
        const auto glossary = services.get<GlossaryService>();
        const auto settings = services.get<ListeningSettingsStore>();
        const auto llm = services.get<LlmService>();
        const auto clock = services.get<Clock>();
        const auto sleeper = services.get<Sleeper>();
        return std::make_shared<SherpaSpeechToTextService>(SherpaSpeechToTextService::Dependencies{
            .modelsDir = services.get<AppConfig>()->modelsDir,
            .terms = [glossary] { return glossary->terms(); },
            .settings = [settings] { return settings->read(); },
            .cloudGate =
                [llm, clock, sleeper] {
                    // A new gate on each call, so gates share the AI client, clock and sleeper but
                    // no gate object.
                    return std::make_shared<CloudGate>(
                        [llm](QByteArray wav, QString prompt) {
                            return llm->transcribeAudio(std::move(wav), std::move(prompt));
                        },
                        clock, sleeper);
                },
            .hotwordsFolder = {},
            .startWorker = {},
        });
    });
    locator.registerLazySingleton<SpeakerIdService>([](ServiceLocator& services) {
        return std::make_shared<SherpaSpeakerIdService>(services.get<AppConfig>()->modelsDir);
    });
    // The store gets a function for the database name, not the name itself, so each call asks the
    // executor afresh.
    locator.registerLazySingleton<VoiceprintStore>([](ServiceLocator& services) {
        return std::make_shared<VoiceprintStore>(
            services.get<SecretStore>(),
            [executor = services.get<UserDatabaseExecutor>()] { return executor->name(); },
            services.get<Clock>());
    });
    locator.registerLazySingleton<VoiceProfile>([](ServiceLocator& services) {
        const auto settings = services.get<ListeningSettingsStore>();
        const auto speakerId = services.get<SpeakerIdService>();
        return std::make_shared<DeviceVoiceProfile>(
            services.get<VoiceprintStore>(),
            [settings]() -> QCoro::Task<MatchSensitivity> {
                // The capture belongs to the lambda object, not to the coroutine frame: code added
                // after this await must not rely on `settings` unless the lambda still exists.
                const ListeningSettings read = co_await settings->read();
                co_return read.sensitivity;
            },
            [speakerId] { return speakerId->available(); });
    });
}

}  // namespace tandiq
