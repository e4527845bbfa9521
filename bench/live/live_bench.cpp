// Live assist's own overhead, medians and p95 in one run:
// - building the answer context for a full profile (goal: at most 1 ms);
// - from a streamed answer piece handed to the holder by the AI client to the
//   holder's published state (goal p95: at most 2 ms; the socket-to-delivery
//   part is sse_bench's BM_PieceDeliveryLatency);
// - from a recognised utterance to the AI request being made, through the
//   repository over a real database and the holder's question building (goal
//   p95: at most 20 ms; writing the request to the socket is the AI client's);
// - a two-hour period fed faster than real time (a line every 4 s, every
//   third a question answered in 60 pieces): the growth of the resident memory
//   (goal: at most 10 MB) and the CPU time of our own code per audio hour (the
//   speech library is not part of it: the transcription is scripted here).
// GCC 12 at -O3 takes the failure side of a Result<QString> moved into a
// stream event for uninitialised (a false -Wmaybe-uninitialized).
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <chrono>
#include <fstream>
#include <memory>

#include "core/database/scope/database_module.h"
#include "core/glossary/glossary.h"
#include "core/services/document_parser/document_parser_service.h"
#include "core/services/llm/llm_service.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"
#include "features/live_assist/data/live_assist_repository_impl.h"
#include "features/live_assist/data/live_context.h"
#include "features/live_assist/listen_fakes.h"
#include "features/live_assist/live_fakes.h"
#include "features/live_assist/live_holder.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"

namespace {

using namespace tandiq;
using Steady = std::chrono::steady_clock;

void reportMs(benchmark::State& state, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    state.counters["median_ms"] = values[values.size() / 2];
    state.counters["p95_ms"] = values[values.size() * 95 / 100];
}

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

void runUntil(const std::function<bool()>& condition) {
    while (!condition()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A full profile's documents: 150 skills, 20 stories, a 90,000-character
// résumé and notes.
struct FullProfile {
    ProfileDocuments documents;
};

FullProfile fullProfile() {
    Profile profile;
    for (int i = 0; i < 150; ++i) {
        profile.skills.push_back(
            Skill{QStringLiteral("Skill%1").arg(i), QStringLiteral("used it"),
                  i % 2 ? QStringLiteral("tools") : QStringLiteral("technical")});
    }
    for (int i = 0; i < 20; ++i) {
        const QString part = QString(600, QLatin1Char('s'));
        profile.stories.push_back(
            Story{QString::number(i), QStringLiteral("Story %1").arg(i), part, part, part, part});
    }
    QString resume;
    for (int i = 0; i < 2000; ++i) {
        resume += QStringLiteral("Built Kafka pipelines on AWS at Acme in %1. ").arg(2000 + i % 25);
    }
    profile.resumeText = resume;
    const QDateTime now = QDateTime::currentDateTime();
    const auto document = [&now](const char* kind, QString content) {
        return ContextDocument{QString::fromUtf8(kind), QString::fromUtf8(kind), std::move(content),
                               now};
    };
    return FullProfile{profileDocumentsOf(
        {document("resume", resume), document("notes", QString(4000, QLatin1Char('n'))),
         document("stories", encodeStories(profile.stories)),
         document("resume_skills", encodeSkills(profile.skills))})};
}

// Cold: the profile (and its glossary) made from the documents for every
// question. Cached: the documents unchanged since the last question, as
// during an interview.
void contextForAFullProfile(benchmark::State& state, bool cached) {
    const FullProfile full = fullProfile();
    LiveProfileCache cache;
    InterviewPrep prep;
    prep.company = QStringLiteral("Acme");
    prep.jobDescription = QString(3000, QLatin1Char('j'));
    const std::vector<EarlierAnswer> earlier(
        3, EarlierAnswer{QString(400, QLatin1Char('a')), QStringLiteral("Why Kafka?")});
    const QStringList recent{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                             QStringLiteral("four")};
    std::vector<double> timesMs;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        const LiveProfile made =
            cached ? cache.profileFor(full.documents) : liveProfile(full.documents);
        benchmark::DoNotOptimize(liveContext(made, prep, earlier, recent));
        timesMs.push_back(msSince(start));
    }
    reportMs(state, timesMs);
}

void BM_ContextForAFullProfileCold(benchmark::State& state) {
    contextForAFullProfile(state, false);
}
BENCHMARK(BM_ContextForAFullProfileCold)->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_ContextForAFullProfileCached(benchmark::State& state) {
    contextForAFullProfile(state, true);
}
BENCHMARK(BM_ContextForAFullProfileCached)->Iterations(300)->Unit(benchmark::kMicrosecond);

// The notes document edited before every question (a new text and time): the
// glossary is made again, the résumé's skills and the stories are not.
void BM_ContextWhenADocumentChanged(benchmark::State& state) {
    FullProfile full = fullProfile();
    LiveProfileCache cache;
    InterviewPrep prep;
    prep.company = QStringLiteral("Acme");
    prep.jobDescription = QString(3000, QLatin1Char('j'));
    const std::vector<EarlierAnswer> earlier(
        3, EarlierAnswer{QString(400, QLatin1Char('a')), QStringLiteral("Why Kafka?")});
    const QStringList recent{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                             QStringLiteral("four")};
    ContextDocument& notes = *full.documents.notes;
    benchmark::DoNotOptimize(cache.profileFor(full.documents));
    std::vector<double> timesMs;
    int edit = 0;
    for (auto _ : state) {
        ++edit;
        notes.content = QString(4000, QLatin1Char('n')) + QString::number(edit);
        notes.updatedAt = notes.updatedAt.addSecs(1);
        const Steady::time_point start = Steady::now();
        const LiveProfile& made = cache.profileFor(full.documents);
        benchmark::DoNotOptimize(liveContext(made, prep, earlier, recent));
        timesMs.push_back(msSince(start));
    }
    reportMs(state, timesMs);
}
BENCHMARK(BM_ContextWhenADocumentChanged)->Iterations(100)->Unit(benchmark::kMicrosecond);

// The glossary alone from the full profile's texts: without the skills, which
// would fill it before any text is read.
void BM_GlossaryOfAFullProfilesTexts(benchmark::State& state) {
    const FullProfile full = fullProfile();
    Profile profile = liveProfile(full.documents).profile;
    profile.skills.clear();
    std::vector<double> timesMs;
    for (auto _ : state) {
        const Steady::time_point start = Steady::now();
        benchmark::DoNotOptimize(buildGlossary(profile));
        timesMs.push_back(msSince(start));
    }
    reportMs(state, timesMs);
}
BENCHMARK(BM_GlossaryOfAFullProfilesTexts)->Iterations(100)->Unit(benchmark::kMicrosecond);

std::shared_ptr<LiveAssistCubit> holderOver(std::shared_ptr<LiveAssistRepository> repository) {
    return test::liveHolderOver(repository, std::make_shared<test::FakeHotkeys>(),
                                std::make_shared<test::CountingGuard>());
}

void BM_PieceToHolderState(benchmark::State& state) {
    constexpr int kPieces = 400;
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        auto repository = std::make_shared<test::FakeLiveRepository>();
        auto holder = holderOver(repository);
        InterviewPrep prep;
        prep.noJobDescription = true;
        holder->updatePrep(prep);
        holder->start();
        holder->answer(QStringLiteral("What is Kafka?"));
        int published = 0;
        Subscription states =
            holder->stream().listen([&published](const LiveAssistState&) { ++published; });
        for (int piece = 0; piece < kPieces; ++piece) {
            const int before = published;
            const Steady::time_point start = Steady::now();
            repository->answers.back().reply.add(Result<QString>(QStringLiteral("word ")));
            runUntil([&] { return published > before; });
            latenciesMs.push_back(msSince(start));
        }
        bench::drive(states.cancel());
        bench::drive(holder->close());
    }
    reportMs(state, latenciesMs);
}
BENCHMARK(BM_PieceToHolderState)->Iterations(3)->Unit(benchmark::kMillisecond);

// An AI endpoint that notes when each answer was asked for and never replies.
class NotingLlm : public LlmService {
public:
    QCoro::Task<> warmUp() override { co_return; }
    Stream<QString> answer(QString, QString) override {
        asked.push_back(Steady::now());
        replies.emplace_back();
        return replies.back().stream();
    }
    QCoro::Task<QString> practice(QString, QString) override { co_return QString(); }
    Stream<QString> summarize(QString) override { return Stream<QString>::empty(); }
    QCoro::Task<QString> extractResumeSkills(QString) override { co_return QString(); }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override { co_return QString(); }

    std::vector<Steady::time_point> asked;
    std::deque<StreamController<QString>> replies;
};

class NoDocuments : public DocumentParserService {
public:
    QCoro::Task<QString> pdfText(QByteArray) override { co_return QString(); }
};

// A listening period over the real repository and a database in a temporary
// folder, with scripted transcription and an AI endpoint that never replies;
// listening has started and the transcription is ready.
struct ListeningOverDatabase {
    ListeningOverDatabase() {
        InterviewPrep prep;
        prep.noJobDescription = true;
        holder->updatePrep(prep);
        holder->start();
        runUntil([&] { return speech->events.hasListener(); });
        speech->events.add(SttReady{});
    }

    void end() {
        bench::drive(holder->stop());
        bench::drive(holder->close());
        bench::drive(executor->close());
    }

    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(executor);
    std::shared_ptr<test::ScriptedTranscription> speech =
        std::make_shared<test::ScriptedTranscription>();
    std::shared_ptr<NotingLlm> llm = std::make_shared<NotingLlm>();
    std::shared_ptr<test::FakeMicCapture> mic = std::make_shared<test::FakeMicCapture>();
    std::shared_ptr<LiveAssistRepositoryImpl> repository =
        std::make_shared<LiveAssistRepositoryImpl>(
            LiveAssistRepositoryImpl::Services{
                .loopcatch = std::make_shared<test::FakeLoopcatch>(),
                .speechToText = speech,
                .llm = llm,
                .database = db,
                .answerWindow = std::make_shared<test::FakeAnswerWindow>(),
                .documentParser = std::make_shared<NoDocuments>(),
                .micRecording = std::make_shared<test::GatedMicRecordingService>(
                    mic, folder.path(), std::make_shared<SystemClock>()),
                .voiceProfile = std::make_shared<test::FixedVoiceProfile>(),
                .micCapture = mic,
                .capabilities = nullptr,
            },
            std::make_shared<SystemClock>(), std::make_shared<TimerSleeper>());
    std::shared_ptr<LiveAssistCubit> holder = holderOver(repository);
};

void BM_UtteranceToAnswerRequest(benchmark::State& state) {
    constexpr int kQuestions = 200;
    std::vector<double> latenciesMs;
    for (auto _ : state) {
        ListeningOverDatabase live;
        for (int question = 0; question < kQuestions; ++question) {
            const std::size_t before = live.llm->asked.size();
            const Steady::time_point start = Steady::now();
            live.speech->say(
                QStringLiteral("What is the difference between queue %1 and a log?").arg(question),
                SpeakerLabel::interviewer, question * 10.0, question * 10.0 + 2);
            runUntil([&] { return live.llm->asked.size() > before; });
            latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(live.llm->asked.back() - start).count());
        }
        live.end();
    }
    reportMs(state, latenciesMs);
}
BENCHMARK(BM_UtteranceToAnswerRequest)->Iterations(2)->Unit(benchmark::kMillisecond);

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_TwoHourPeriod(benchmark::State& state) {
    constexpr int kLines = 2 * 3600 / 4;
    constexpr int kPieces = 60;
    for (auto _ : state) {
        ListeningOverDatabase live;
        // The first quarter hour settles the database and the allocator.
        double memoryBefore = 0;
        double cpuBefore = 0;
        for (int line = 0; line < kLines; ++line) {
            if (line == 225) {
                memoryBefore = residentMb();
                cpuBefore = cpuSeconds();
            }
            const double at = line * 4.0;
            if (line % 3 == 0) {
                const std::size_t before = live.llm->asked.size();
                live.speech->say(
                    QStringLiteral("What would you change in design number %1?").arg(line),
                    SpeakerLabel::interviewer, at, at + 2);
                runUntil([&] { return live.llm->asked.size() > before; });
                StreamController<QString>& reply = live.llm->replies.back();
                for (int piece = 0; piece < kPieces; ++piece) {
                    reply.add(QStringLiteral("word "));
                }
                reply.close();
                runUntil([&] {
                    return live.holder->state().items.front().status == AnswerStatus::done;
                });
            } else {
                live.speech->say(
                    QStringLiteral("I led the migration of service %1 to Kafka").arg(line),
                    line % 3 == 1 ? SpeakerLabel::you : SpeakerLabel::interviewer, at, at + 3);
                QCoreApplication::processEvents();
            }
        }
        runUntil([&] {
            return live.holder->state().transcript.size() == LiveAssistState::kMaxTranscriptLines;
        });
        const double hours = (kLines - 225) * 4.0 / 3600;
        state.counters["memory_growth_mb"] = residentMb() - memoryBefore;
        state.counters["cpu_s_per_audio_hour"] = (cpuSeconds() - cpuBefore) / hours;
        live.end();
    }
}
BENCHMARK(BM_TwoHourPeriod)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}
