/*
 * Builds what the profile page needs over a real database in a temporary folder, with an AI client
 * that answers from a queue. ProfileServices makes the folder, the executor and the database in
 * that order, and registerIn() hands the database to a locator along with the other services,
 * among them a speaker service and a microphone that yield nothing. The AI client is shared with
 * the locator, so replies queued through llm() reach the screens. close() ends the executor once,
 * called by the test or by the destructor.
 */
#include "ui_support/profile_services.h"

#include <stdexcept>

#include "app/di/register_profile.h"
#include "app/di/register_voice_profile.h"
#include "core/async/clock.h"
#include "core/database/scope/database_module.h"
#include "core/error/exceptions.h"
#include "core/services/audio/mic_capture_service.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "core/services/secret_store/device_secret_store.h"
#include "core/services/speaker_id/speaker_id_service.h"
#include "core/services/speaker_id/voiceprint_store.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq::testing {
namespace {

// Speaker identification without its model, as on a machine that has not
// fetched it: the voice card shows its warning and offers no recording.
class NoSpeakerModel final : public SpeakerIdService {
public:
    bool available() const override { return false; }
    Stream<EnrollEvent> enroll(Stream<PcmChunk>, SharedCompletion) override {
        return Stream<EnrollEvent>::empty();
    }
};

// Without the model nothing records, so no audio is ever asked for.
class NoMicrophone final : public MicCaptureService {
public:
    Stream<PcmChunk> capture() override { return Stream<PcmChunk>::empty(); }
};

}  // namespace

QCoro::Task<> ScreenSkillsLlm::warmUp() {
    co_return;
}

Stream<QString> ScreenSkillsLlm::answer(QString, QString) {
    return Stream<QString>::error(std::make_exception_ptr(std::logic_error("no answers here")));
}

// The co_return after the throw makes this a coroutine, so the exception is kept in the task and
// reaches whoever awaits it instead of leaving the call itself.
QCoro::Task<QString> ScreenSkillsLlm::practice(QString, QString) {
    throw std::logic_error("no practice here");
    co_return QString();
}

Stream<QString> ScreenSkillsLlm::summarize(QString) {
    return Stream<QString>::error(std::make_exception_ptr(std::logic_error("no summaries here")));
}

// The request is recorded before the queue is looked at, so refused ones count too: with one reply
// queued, two calls leave two entries in skillsRequests, the first gets the reply and the second
// an LlmException with 503.
QCoro::Task<QString> ScreenSkillsLlm::extractResumeSkills(QString text) {
    skillsRequests.push_back(text);
    if (skillsReplies.empty()) {
        throw LlmException(503, QStringLiteral("No AI in this test."));
    }
    const QString reply = skillsReplies.front();
    skillsReplies.pop_front();
    co_return reply;
}

QCoro::Task<QString> ScreenSkillsLlm::transcribeAudio(QByteArray, QString) {
    throw std::logic_error("no transcripts here");
    co_return QString();
}

ProfileServices::ProfileServices()
    : executor_(makeUserDatabaseExecutor(folder_.path(), {})),
      database_(std::make_shared<AppDatabase>(executor_)) {}

ProfileServices::~ProfileServices() {
    close();
}

void ProfileServices::close() {
    if (!closed_) {
        // Set before the task runs, so a second call, such as the destructor's after a test's own,
        // does nothing.
        closed_ = true;
        test::runTask(executor_->close());
    }
}

void ProfileServices::registerIn(ServiceLocator& locator) {
    locator.registerSingleton<AppDatabase>(database_);
    locator.registerSingleton<LlmService>(llm_);
    locator.registerSingleton<DocumentParserService>(
        std::make_shared<PagrixDocumentParserService>(QStringLiteral(TANDIQ_PDF_TEXT_MODULE)));
    locator.registerSingleton<ListeningSettingsStore>(
        std::make_shared<ListeningSettingsStore>(database_, std::make_shared<SystemClock>()));
    registerProfile(locator);
    locator.registerSingleton<SpeakerIdService>(std::make_shared<NoSpeakerModel>());
    locator.registerSingleton<MicCaptureService>(std::make_shared<NoMicrophone>());
    // The path is copied into the lambda, so the store can ask for it without a pointer back to
    // this object; the folder itself still goes with folder_.
    auto secrets = std::make_shared<DeviceSecretStore>(std::make_shared<test::TestSecretCipher>(),
                                                       [folder = folder()] { return folder; });
    const auto clock = std::make_shared<SystemClock>();
    locator.registerSingleton<VoiceprintStore>(std::make_shared<VoiceprintStore>(
        secrets, [] { return QStringLiteral("velvane"); }, clock));
    locator.registerSingleton<Clock>(clock);
    registerVoiceProfile(locator);
}

}  // namespace tandiq::testing
