#include "app/di/register_speech.h"

#include "core/config/app_config.h"
#include "core/database/scope/user_database_executor.h"
#include "core/services/secret_store/secret_store.h"
#include "core/services/speaker_id/sherpa_speaker_id_service.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"

namespace tandiq {

namespace {

// Stand-ins until the glossary and listening settings are registered.
class EmptyGlossary final : public GlossaryService {
public:
    QCoro::Task<QStringList> terms() override { co_return QStringList(); }
};

class DefaultListeningSettings final : public ListeningSettingsStore {
public:
    QCoro::Task<ListeningSettings> read() override { co_return ListeningSettings(); }
};

}  // namespace

void registerSpeech(ServiceLocator& locator) {
    locator.registerLazySingleton<GlossaryService>(
        [](ServiceLocator&) { return std::make_shared<EmptyGlossary>(); });
    locator.registerLazySingleton<ListeningSettingsStore>(
        [](ServiceLocator&) { return std::make_shared<DefaultListeningSettings>(); });
    locator.registerLazySingleton<SpeechToTextService>([](ServiceLocator& services) {
        return std::make_shared<SherpaSpeechToTextService>(SherpaSpeechToTextService::Dependencies{
            .modelsDir = services.get<AppConfig>()->modelsDir,
            .glossary = services.get<GlossaryService>(),
            .settings = services.get<ListeningSettingsStore>(),
            .cloudGate = {},
            .correctTerms = {},
            .hotwordsFolder = {},
            .startWorker = {},
        });
    });
    locator.registerLazySingleton<SpeakerIdService>([](ServiceLocator& services) {
        return std::make_shared<SherpaSpeakerIdService>(services.get<AppConfig>()->modelsDir);
    });
    locator.registerLazySingleton<VoiceprintStore>([](ServiceLocator& services) {
        return std::make_shared<VoiceprintStore>(
            services.get<SecretStore>(),
            [executor = services.get<UserDatabaseExecutor>()] { return executor->name(); });
    });
    locator.registerLazySingleton<VoiceProfile>([](ServiceLocator& services) {
        const auto settings = services.get<ListeningSettingsStore>();
        const auto speakerId = services.get<SpeakerIdService>();
        return std::make_shared<DeviceVoiceProfile>(
            services.get<VoiceprintStore>(),
            [settings]() -> QCoro::Task<MatchSensitivity> {
                const ListeningSettings read = co_await settings->read();
                co_return read.sensitivity;
            },
            [speakerId] { return speakerId->available(); });
    });
}

}  // namespace tandiq
