// From Done to the feedback shown: the answer handed to the session screen's
// view model, through the session holder and the practice engine over a real
// database, to the view model announcing the scored question. The AI call is
// timed apart: `ours` is the whole time less the AI's reply, printed beside the
// AI's reply time (goal: ours at most 10 ms p95); `holder` is ours less the
// practice engine's scoring (its database writes), the session holder and the
// view model alone. The AI answers in process
// with the stand-in's scoring rule unless TANDIQ_AI_REPLY_MS makes it wait
// that long, as a loopback stand-in would.
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QCoroTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <memory>

#include "core/async/clock.h"
#include "core/database/scope/database_module.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/practice_fakes.h"
#include "features/practice/presentation/qml_practice_session.h"
#include "features/practice/session_fakes.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"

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

// The AI endpoint with the stand-in's replies for a question and a score;
// the time inside each call is kept.
class TimedAi : public test::PracticeOnlyLlm {
public:
    QCoro::Task<QString> practice(QString task, QString) override {
        const Steady::time_point start = Steady::now();
        if (const int wait = qEnvironmentVariableIntValue("TANDIQ_AI_REPLY_MS"); wait > 0) {
            QTimer timer;
            timer.setSingleShot(true);
            timer.start(wait);
            co_await qCoro(timer).waitForTimeout();
        }
        QString reply =
            task == QStringLiteral("practice_question")
                ? QStringLiteral(R"({"question": "Level 1 question on SQL: joins?", "level": 1,)"
                                 R"( "skill": "SQL"})")
                : QStringLiteral(R"({"score": 4, "good": ["Answered in 4 words"],)"
                                 R"( "missed": ["More on SQL"], "weakPoint": "SQL in depth"})");
        lastReplyMs = msSince(start);
        co_return reply;
    }
    double lastReplyMs = 0;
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
    auto ai = std::make_shared<TimedAi>();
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
