// From Done to the feedback shown: the answer handed to the session screen's
// view model, through the session holder and the practice engine over a real
// database, to the view model announcing the scored question. The AI call is
// timed apart: `ours` is the whole time less the AI's reply, printed beside the
// AI's reply time (goal: ours at most 10 ms p95); `holder` is ours less the
// practice engine's scoring (its database writes), the session holder and the
// view model alone. The AI is the stand-in over loopback when
// TANDIQ_STANDIN_DIR names a running one (a fresh account signs in), else
// its scoring rule answered in process.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "backend_test_kit.h"
#include "core/async/clock.h"
#include "core/database/scope/database_module.h"
#include "core/services/llm/edge_llm_service.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/practice_fakes.h"
#include "features/practice/presentation/qml_practice_session.h"
#include "features/practice/session_fakes.h"
#include "standin.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"
#include "support/run_task.h"

namespace {

using namespace tandiq;
using Steady = std::chrono::steady_clock;

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void runUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

std::optional<test::Standin> runningStandin() {
    const QString dir = qEnvironmentVariable("TANDIQ_STANDIN_DIR");
    QFile url(dir + "/url");
    QFile key(dir + "/apikey");
    if (dir.isEmpty() || !url.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return test::Standin{QString::fromUtf8(url.readAll()).trimmed(),
                         QString::fromUtf8(key.readAll()).trimmed()};
}

// A fresh account signed in to the stand-in, and its AI client.
struct StandinAi {
    explicit StandinAi(const test::Standin& standin) : kit(standin.baseUrl, standin.apiKey) {
        test::runTask(kit.client->initialize());
        const QString email = test::Standin::uniqueEmail("practice-bench");
        test::runTask(kit.client->auth().signInWithOtp(email, std::nullopt, true));
        test::runTask(kit.client->auth().verifyOtp(email, standin.lastCode(email)));
        llm = std::make_shared<EdgeLlmService>(
            AppConfig{QString(), standin.baseUrl, standin.apiKey, QString()}, kit.client,
            std::make_shared<HttpClient>());
    }
    test::ClientKit kit;
    std::shared_ptr<LlmService> llm;
};

// The AI's practice replies, from the stand-in when one runs, else the
// stand-in's replies for this bench's question and answer made in process;
// the time inside each call is kept.
class TimedAi : public test::PracticeOnlyLlm {
public:
    explicit TimedAi(std::shared_ptr<LlmService> standin) : standin_(std::move(standin)) {}

    QCoro::Task<QString> practice(QString task, QString context) override {
        const Steady::time_point start = Steady::now();
        QString reply;
        if (standin_) {
            QCoro::Task<QString> asking = standin_->practice(task, context);
            reply = co_await std::move(asking);
        } else {
            reply =
                task == QStringLiteral("practice_question")
                    ? QStringLiteral(R"({"question": "Level 1 question on SQL: joins?",)"
                                     R"( "level": 1, "skill": "SQL"})")
                    : QStringLiteral(R"({"score": 4, "good": ["Answered in 4 words"],)"
                                     R"( "missed": ["More on SQL"], "weakPoint": "SQL in depth"})");
        }
        lastReplyMs = msSince(start);
        co_return reply;
    }
    double lastReplyMs = 0;

private:
    std::shared_ptr<LlmService> standin_;
};

// Scoring in the practice engine, timed: the answer and its score stored in
// the database around the AI's reply.
class TimedSubmit : public SubmitPracticeAnswer {
public:
    using SubmitPracticeAnswer::SubmitPracticeAnswer;
    QCoro::Task<Result<PracticeQuestion>> call(SubmitAnswerParams params) override {
        const Steady::time_point start = Steady::now();
        QCoro::Task<Result<PracticeQuestion>> scoring =
            SubmitPracticeAnswer::call(std::move(params));
        Result<PracticeQuestion> scored = co_await std::move(scoring);
        lastMs = msSince(start);
        co_return scored;
    }
    double lastMs = 0;
};

void reportMs(benchmark::State& state, const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters[std::string(name) + "_median_ms"] = values[values.size() / 2];
    state.counters[std::string(name) + "_p95_ms"] = values[values.size() * 95 / 100];
}

void DoneToFeedbackShown(benchmark::State& state) {
    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    auto db = std::make_shared<AppDatabase>(executor);
    auto profiles = std::make_shared<test::FakeProfiles>();
    profiles->profile.skills.push_back(test::technicalSkill(QStringLiteral("SQL")));
    const std::optional<test::Standin> server = runningStandin();
    std::unique_ptr<StandinAi> account = server ? std::make_unique<StandinAi>(*server) : nullptr;
    auto ai = std::make_shared<TimedAi>(account ? account->llm : nullptr);
    state.SetLabel(server ? "AI: the stand-in over loopback" : "AI: in process");
    auto repository = std::make_shared<PracticeRepositoryImpl>(
        db, ai, profiles, std::make_shared<SeededPracticeRandom>(7),
        std::make_shared<SystemClock>(), std::make_shared<test::RecordingSleeper>());
    auto submit = std::make_shared<TimedSubmit>(repository);
    auto settings = std::make_shared<VoiceSettings>();
    settings->muted = true;
    auto cubit = PracticeSessionCubit::create(PracticeSessionCubit::Services{
        .nextQuestion = std::make_shared<NextPracticeQuestion>(repository),
        .submitAnswer = submit,
        .skipQuestion = std::make_shared<SkipPracticeQuestion>(repository),
        .finishSession = std::make_shared<FinishPracticeSession>(repository),
        .hotkeys = std::make_shared<test::SessionHotkeys>(),
        .microphone = std::make_shared<test::SessionMicrophone>(),
        .speechToText = std::make_shared<test::SessionRecognizer>(),
        .textToSpeech = std::make_shared<test::SessionVoice>(),
        .voiceSettings = settings,
        .guard = std::make_shared<test::SessionGuard>(),
        .sleeper = std::make_shared<TimerSleeper>(),
    });
    qml::PracticeSessionViewModel viewModel(cubit);
    bool shown = false;
    QObject::connect(&viewModel, &qml::PracticeSessionViewModel::questionChanged, [&] {
        shown =
            viewModel.phase() == qml::PracticeSessionViewModel::Feedback && viewModel.hasFeedback();
    });
    const qint64 session = bench::drive(repository->startSession(600, {})).value().id;
    cubit->setTyping(true);
    bench::drive(cubit->begin(session, 600));

    std::vector<double> ours;
    std::vector<double> holder;
    std::vector<double> replies;
    for (auto _ : state) {
        state.PauseTiming();
        runUntil([&] { return viewModel.phase() == qml::PracticeSessionViewModel::Answering; });
        shown = false;
        state.ResumeTiming();
        const Steady::time_point start = Steady::now();
        viewModel.submit(QStringLiteral("Joins combine matching rows"));
        runUntil([&] { return shown; });
        const double total = msSince(start);
        state.PauseTiming();
        ours.push_back(total - ai->lastReplyMs);
        holder.push_back(total - submit->lastMs);
        replies.push_back(ai->lastReplyMs);
        viewModel.next();
        state.ResumeTiming();
    }
    reportMs(state, "ours", ours);
    reportMs(state, "holder", holder);
    reportMs(state, "ai_reply", replies);
    bench::drive(cubit->close());
    bench::drive(executor->close());
}

BENCHMARK(DoneToFeedbackShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}
