#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "app/di/configure_dependencies.h"
#include "app/di/shut_down_services.h"
#include "app/startup/account_controls.h"
#include "app/startup/startup_sequence.h"
#include "app/startup/user_scope_account_scope.h"
#include "core/database/app_database.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "database_fixture.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "engine/host/event_loop_messenger.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "interview_script.h"
#include "loaded_plugin.h"
#include "speech_test_files.h"
#include "standin.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

// A whole interview through the program's own services in one process, with
// no screen: start-up against the stand-in, the real plug-in on the private
// PulseAudio, the real speech worker and VAD, the cloud transcription of the
// stand-in, and the account's real database.
namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::runTask;
using test::waitUntil;
using Voice = test::InterviewLine::Voice;

// Members are destroyed in reverse order of declaration: start-up and the locator go before the
// plug-in registration and messenger, and the temporary folder goes last.
class LiveInterviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        standin = test::Standin::fromEnvironment();
        // The plug-in is registered on the same messenger the locator later hands to the services,
        // so it is in place before start-up runs.
        loopcatch::testing::RegisteredPlugin plugin =
            loopcatch::testing::registerPluginLibrary(*messenger, LOOPCATCH_PLUGIN_PATH);
        ASSERT_TRUE(plugin.handle) << plugin.failure;
        registrar = std::move(plugin.handle);
        startup = StartupSequence::create(environment());
        runTask(startup->run());
    }

    void TearDown() override {
        // Asking the locator for the cubit could build it just to close it, for example after a
        // set-up that failed early. When it exists, it is closed while the services it uses are
        // still running.
        if (locator.isBuilt<LiveAssistCubit>()) {
            runTask(locator.get<LiveAssistCubit>()->close());
        }
        shutDownServices(locator);
    }

    // The program's start-up as it runs it, with the stand-in's address, the
    // test's models and folder, and no window.
    StartupEnvironment environment() {
        // The lambdas below hold copies of the path and the configuration, since they run after
        // this method has returned.
        const QString folderPath = folder.path();
        const AppConfig config{QStringLiteral("release"), standin.baseUrl, standin.apiKey,
                               models.path()};
        return StartupEnvironment{
            .initialiseToolkit = {},
            .configuration = [config] { return config; },
            .initialiseWindowManager = {},
            .secretCipher = cipher,
            .applicationSupportFolder = [folderPath] { return folderPath; },
            .preferences = std::make_shared<SettingsPreferencesStore>([folderPath] {
                // Opens a new settings object per call, all on one file in the test's folder, so
                // the preferences of the machine stay untouched.
                return std::make_unique<QSettings>(folderPath + "/preferences.ini",
                                                   QSettings::IniFormat);
            }),
            .http = std::make_shared<HttpClient>(),
            .clock = std::make_shared<SystemClock>(),
            .sleeper = std::make_shared<TimerSleeper>(),
            .configureDependencies = [this, config, folderPath](
                                         std::shared_ptr<BackendClient> client) -> ServiceLocator& {
                // Fills and returns the fixture's own locator, so the tests and TearDown reach the
                // same services that start-up configured. The cipher is likewise the one start-up
                // was given.
                configureDependencies(
                    locator,
                    AppModules{
                        .supabase = std::move(client),
                        .platform = {
                            .secretCipher = [this](ServiceLocator&) { return cipher; },
                            .channelMessenger = [this](ServiceLocator&) { return messenger; }},
                        .applicationSupportFolder = [folderPath] { return folderPath; },
                        .configuration = config,
                    });
                return locator;
            },
            .showRootView = {},
        };
    }

    // Signs a new candidate up as the sign-in screen does; returns after the
    // switch to the account's database and its hooks.
    void signUp() {
        const std::shared_ptr<AuthCubit> auth = locator.get<AuthCubit>();
        // Chosen before the code is requested, so that the request is made as a sign-up.
        auth->setMode(AuthMode::signUp);
        runTask(auth->sendCode(email, QStringLiteral("Ada")));
        runTask(auth->verifyCode(standin.lastCode(email)));
        ASSERT_TRUE(waitUntil([&] { return auth->state().status == AuthStatus::signedIn; }));
        // Asking for the same account waits for the running switch and runs nothing.
        runTask(locator.get<UserScope>()->switchTo(
            toScopeUser(locator.get<AuthService>()->currentUser())));
    }

    qint64 queued(const QString& table) {
        return test::queuedForSync(*locator.get<AppDatabase>(), table);
    }

    QTemporaryDir folder;
    test::Standin standin;
    const QString email = test::Standin::uniqueEmail(QStringLiteral("interview"));
    test::ModelsFolder models;
    std::shared_ptr<SecretCipher> cipher = std::make_shared<test::TestSecretCipher>();
    std::shared_ptr<host::EventLoopMessenger> messenger =
        std::make_shared<host::EventLoopMessenger>();
    std::unique_ptr<channel::PluginRegistrarHandle> registrar;
    ServiceLocator locator;
    std::shared_ptr<StartupSequence> startup;
};

TEST_F(LiveInterviewTest, AnInterviewBecomesCardsAndAStoredPeriodReadyForCoaching) {
    // Has to come first: the database read and the transcripts queued below belong to the
    // signed-in account.
    signUp();
    // Sync would send the queued rows away before the test reads them.
    runTask(locator.get<SyncControl>()->stop());
    runTask(locator.get<ListeningSettingsStore>()->write(ListeningSettings{}.copyWith(true)));
    const QStringList interviewer = test::interviewTexts(Voice::interviewer);
    standin.queueTranscripts(email, interviewer);
    const test::InterviewAudio audio = test::interviewAudio();

    const std::shared_ptr<LiveAssistCubit> holder = locator.get<LiveAssistCubit>();
    InterviewPrep prep;
    prep.company = QStringLiteral("Acme");
    prep.role = QStringLiteral("Backend engineer");
    prep.noJobDescription = true;
    holder->updatePrep(prep);
    holder->start();
    // Waits for the start to be over rather than for listening, so a failed start ends the wait at
    // once and the next check prints its error.
    ASSERT_TRUE(waitUntil([&] { return holder->state().status != LiveStatus::starting; }, 60s));
    ASSERT_EQ(holder->state().status, LiveStatus::listening)
        << holder->state().error.value_or(QString()).toStdString();

    test::InterviewPlayer player;
    // Played only once listening has begun; otherwise the first lines could be missed.
    player.play(audio);
    const QStringList questions = test::interviewQuestions();
    const auto answered = [&] {
        const std::vector<QaItem>& cards = holder->state().items;
        // The count is compared first because all_of is true for an empty list. With two
        // questions, no cards or a single finished card is not enough; both must be there and
        // done.
        return cards.size() == static_cast<std::size_t>(questions.size()) &&
               std::all_of(cards.begin(), cards.end(),
                           [](const QaItem& card) { return card.status == AnswerStatus::done; });
    };
    // Both conditions are needed: the last answer may be done while the candidate is still
    // speaking, and that speech has to reach the recording.
    ASSERT_TRUE(waitUntil([&] { return player.finished() && answered(); }, 120s))
        << "heard " << holder->state().transcript.size() << " lines, "
        << holder->state().items.size() << " cards";

    // Every interviewer line heard in order, one card per question, newest first.
    QStringList heard;
    for (const TranscriptLine& line : holder->state().transcript) {
        heard.push_back(line.text);
    }
    EXPECT_EQ(heard, interviewer);
    const std::vector<QaItem> cards = holder->state().items;
    // Stops the test here on a different count, since the cards are read by index next.
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].question, questions[1]);
    EXPECT_EQ(cards[1].question, questions[0]);
    for (const QaItem& card : cards) {
        // The answer repeats its question, which shows that each card got its own answer and not
        // the other card's.
        EXPECT_TRUE(card.answer.startsWith("Answer to \"" + card.question + "\""))
            << card.answer.toStdString();
    }

    // The stored period is checked only after this has finished, as its end time is among the
    // things expected below.
    runTask(holder->stop());
    EXPECT_EQ(holder->state().status, LiveStatus::idle);

    const auto db = locator.get<AppDatabase>();
    const std::vector<InterviewSession> sessions = runTask(db->select(db->interviewSessions()));
    ASSERT_EQ(sessions.size(), 1u);
    const InterviewSession& period = sessions[0];
    EXPECT_EQ(period.company, QStringLiteral("Acme"));
    EXPECT_EQ(period.role, QStringLiteral("Backend engineer"));
    EXPECT_TRUE(period.endedAt.has_value());
    // The same status the coaching tests give a session that is waiting for its job.
    EXPECT_EQ(period.coachStatus, QStringLiteral("pending"));
    ASSERT_TRUE(period.recordingPath.has_value());
    // The candidate's answers reached the recording through the microphone.
    EXPECT_GT(QFileInfo(*period.recordingPath).size(),
              static_cast<qint64>(
                  test::toPcm(test::spokenSamples(test::interviewTexts(Voice::candidate).front()))
                      .size()));

    QStringList stored;
    for (const TranscriptSegment& line : runTask(db->select(db->transcriptSegments()))) {
        EXPECT_EQ(line.sessionId, period.id);
        // The candidate's speech is in the recording but not among the stored lines at this point,
        // so each line belongs to the interviewer.
        EXPECT_EQ(line.speaker, QStringLiteral("interviewer"));
        stored.push_back(line.content);
    }
    EXPECT_EQ(stored, interviewer);
    const std::vector<QaPair> pairs = runTask(db->select(db->qaPairs()));
    ASSERT_EQ(pairs.size(), 2u);
    for (const QaPair& pair : pairs) {
        EXPECT_EQ(pair.sessionId, period.id);
        // The order of the stored pairs is not relied on; each only has to be one of the script's
        // questions.
        EXPECT_TRUE(questions.contains(pair.question));
    }
    // Holds because sync was stopped after sign-up. Each stored row waits once: one period, one
    // row per interviewer line and two question pairs.
    EXPECT_EQ(queued(QStringLiteral("interview_sessions")), 1);
    EXPECT_EQ(queued(QStringLiteral("transcript_segments")), interviewer.size());
    EXPECT_EQ(queued(QStringLiteral("qa_pairs")), 2);
}

}  // namespace
}  // namespace tandiq
