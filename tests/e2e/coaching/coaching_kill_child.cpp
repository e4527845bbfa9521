// The child of the coaching kill test: runs the coaching job of one session
// of the database in DATABASE_FOLDER, for the account whose session the auth
// folder holds, with the real recogniser on the models in MODELS_FOLDER and
// the AI endpoint of the stand-in, then exits 0 (1 when the job failed). The
// test kills it at random moments.
//
//   coaching_kill_child BASE_URL API_KEY AUTH_FOLDER DATABASE_FOLDER MODELS_FOLDER SESSION_ID
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "backend_test_kit.h"
#include "core/async/clock.h"
#include "core/database/scope/database_module.h"
#include "core/services/llm/edge_llm_service.h"
#include "core/services/speech_to_text/sherpa_speech_to_text_service.h"
#include "core/sync/install_sync.h"
#include "features/coaching/data/coaching_repository_impl.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

using namespace tandiq;
using namespace std::chrono_literals;

namespace {

// Finds no match whatever was recorded, so the job gets no voice comparison from it.
class NoVoiceProfile : public VoiceProfile {
public:
    QCoro::Task<std::optional<VoiceMatch>> match() override { co_return std::nullopt; }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    // Six arguments and the program name make 7. The exit codes tell the outcomes apart: 2 for
    // wrong usage, 3 for no stored session, 4 for a job that did not end, 1 for a failed job or an
    // exception.
    if (arguments.size() != 7) {
        std::fprintf(stderr,
                     "usage: coaching_kill_child BASE_URL API_KEY AUTH_FOLDER "
                     "DATABASE_FOLDER MODELS_FOLDER SESSION_ID\n");
        return 2;
    }
    try {
        test::ClientKit kit(arguments[1], arguments[2], arguments[3]);
        // Must finish before the session is looked up below; a folder without a stored sign-in
        // then ends the run with 3.
        test::runTask(kit.client->initialize(), 30s);
        if (!kit.client->auth().currentSession()) {
            std::fprintf(stderr, "no stored session in %s\n", qPrintable(arguments[3]));
            return 3;
        }
        auto executor = makeUserDatabaseExecutor(
            arguments[4],
            [](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
        auto database = std::make_shared<AppDatabase>(executor);
        // Declared before the speech service and the repository, so the folder is removed only
        // after these two locals are gone.
        QTemporaryDir hotwords;
        ListeningSettings settings;
        // Set before the lambda below copies the settings; a later change here would not reach the
        // service.
        settings.denoise = false;
        auto speech =
            std::make_shared<SherpaSpeechToTextService>(SherpaSpeechToTextService::Dependencies{
                .modelsDir = arguments[5],
                .terms = []() -> QCoro::Task<QStringList> { co_return QStringList(); },
                .settings = [settings]() -> QCoro::Task<ListeningSettings> { co_return settings; },
                .cloudGate = {},
                .hotwordsFolder = hotwords.path(),
                .startWorker = {},
            });
        CoachingRepositoryImpl repository(CoachingServices{
            .database = database,
            .speechToText = speech,
            .llm = std::make_shared<EdgeLlmService>(
                AppConfig{QString(), arguments[1], arguments[2], QString()}, kit.client,
                std::make_shared<HttpClient>()),
            .voiceProfile = std::make_shared<NoVoiceProfile>(),
            .sleeper = std::make_shared<TimerSleeper>(),
            .waitLimit = 60s,
        });
        // The callbacks below hold references to these two variables. Standing before the
        // subscription, they are destroyed after it.
        std::optional<QString> failure;
        bool ended = false;
        // A failure event only notes its message, and a later one replaces it; the wait ends with
        // the stream's end callback. The id is parsed as a number, and text that is not one gives
        // 0.
        Subscription job = repository.review(arguments[6].toLongLong())
                               .listen(
                                   [&failure](const Result<CoachingProgress>& event) {
                                       if (event.isFailure()) {
                                           failure = event.failure().message();
                                       }
                                   },
                                   {}, [&ended] { ended = true; });
        // Runs the event loop while the job works, for at most 300 seconds.
        if (!test::waitUntil([&ended] { return ended; }, 300s)) {
            std::fprintf(stderr, "the job did not end\n");
            return 4;
        }
        // Comes before the failure check, so a job that reported a failure also closes the
        // database before the process exits.
        test::runTask(executor->close());
        // The stream can end after a failure event, so reaching its end alone does not mean
        // success.
        if (failure) {
            std::fprintf(stderr, "coaching failed: %s\n", qPrintable(*failure));
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "coaching child failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
