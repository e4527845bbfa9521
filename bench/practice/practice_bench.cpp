/*
 * Times the practice engine over a database with a long history: choosing and storing the next
 * question, scoring an answer, and the mixing rule by itself. PracticeHistory builds the database,
 * a fake profile and the repository, and each repository benchmark makes its own in a temporary
 * folder, so neither sees rows the other wrote. The asynchronous calls go through drive, which
 * yields a task's result before the next step starts. The AI replies are constants, so no network
 * time enters the figures.
 */
#include <benchmark/benchmark.h>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include "core/database/scope/database_module.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/practice_rules.h"
#include "features/practice/practice_fakes.h"
#include "support/benchmark_main.h"
#include "support/drive_task.h"

namespace {

using namespace tandiq;
using tandiq::bench::drive;

constexpr int kStoredQuestions = 10000;
constexpr int kWeakPoints = 500;
constexpr int kSkills = 20;

// An AI endpoint that answers at once, so the figures are the engine's own.
class InstantLlm : public test::PracticeOnlyLlm {
public:
    // Any task other than practice_question gets the scoring reply, so a new kind of task would
    // need a branch of its own here.
    QCoro::Task<QString> practice(QString task, QString) override {
        if (task == QStringLiteral("practice_question")) {
            co_return QStringLiteral(R"({"question": "How does it work?", "level": 2})");
        }
        co_return QStringLiteral(R"({"score": 5, "good": ["clear"], "missed": ["depth"],)"
                                 R"( "weakPoint": "Misses the trade-offs"})");
    }
};

QString skillName(int index) {
    return QStringLiteral("Skill %1").arg(index);
}

// A database with a long practice history: 10,000 questions over 500
// sessions of the last 30 days and 500 open weak points.
struct PracticeHistory {
    // The order of these members matters: the executor needs the folder's path and the database
    // needs the executor. Destruction runs the other way, after the destructor's body has closed
    // the executor, so the folder goes last.
    QTemporaryDir folder;
    std::shared_ptr<UserDatabaseExecutor> executor = makeUserDatabaseExecutor(folder.path());
    std::shared_ptr<AppDatabase> db = std::make_shared<AppDatabase>(executor);
    std::shared_ptr<test::FakeProfiles> profiles = std::make_shared<test::FakeProfiles>();
    std::shared_ptr<PracticeRepositoryImpl> repository;

    PracticeHistory() {
        for (int i = 0; i < kSkills; ++i) {
            profiles->profile.skills.push_back(test::technicalSkill(skillName(i)));
        }
        repository = std::make_shared<PracticeRepositoryImpl>(
            db, std::make_shared<InstantLlm>(), profiles, std::make_shared<SeededPracticeRandom>(7),
            std::make_shared<SystemClock>(), std::make_shared<test::RecordingSleeper>());
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime start = now.addDays(-30);
        // One transaction covers all 11,000 inserts; a commit for each row would make the set-up
        // far slower.
        drive(db->transaction([this, now, start](DatabaseSession& session) {
            qint64 practice = 0;
            for (int i = 0; i < kStoredQuestions; ++i) {
                // 30 days are 2,592,000 seconds, or about 259 for each of 10,000 questions. The
                // last one falls 9,999 * 259 = 2,589,741 seconds after the start, so the rows fill
                // nearly the whole span without passing now.
                const QDateTime at = start.addSecs(static_cast<qint64>(i) * 259);
                // The session row goes in first because its id is stored in the 20 questions that
                // follow. As there are also 20 skills, each session holds one question on each.
                if (i % 20 == 0) {
                    practice = session.insert(db->practiceSessions(),
                                              PracticeSessionsCompanion::insert(at, 15));
                }
                PracticeQuestionsCompanion row = PracticeQuestionsCompanion::insert(
                    practice, skillName(i % kSkills), QStringLiteral("Question %1").arg(i), at);
                // Scores run from 0 to 10. 11 and 20 share no factor, so each skill meets every
                // score rather than a fixed one.
                row.score = std::optional<qint64>(i % 11);
                session.insert(db->practiceQuestions(), row);
            }
            for (int i = 0; i < kWeakPoints; ++i) {
                const QString text = QStringLiteral("weak point %1").arg(i);
                WeakPointsCompanion row =
                    WeakPointsCompanion::insert(skillName(i % kSkills), text, text, now);
                // Counts run from 1 to 4. 20 is a multiple of 4, so all points of one skill share
                // a count: points 3 and 23 both belong to skill 3 and both get 4.
                row.timesSeen = 1 + i % 4;
                session.insert(db->weakPoints(), row);
            }
        }));
    }
    ~PracticeHistory() { drive(executor->close()); }

    qint64 newSession() { return drive(repository->startSession(15, {})).value().id; }
};

// The next question: session, profile, levels, key skills, 7-day counts and
// open weak points read, the daily mix, the earlier questions, the request
// body, the reply read and the row stored.
void NextQuestion(benchmark::State& state) {
    PracticeHistory history;
    qint64 session = history.newSession();
    int asked = 0;
    for (auto _ : state) {
        // The switch comes before the question is asked, so the first session gets 19 questions
        // and later ones up to 20. Creating the session is kept out of the timing.
        if (++asked % 20 == 0) {
            state.PauseTiming();
            session = history.newSession();
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(drive(history.repository->nextQuestion(session)));
    }
}

// Scoring an answer: the answer stored, the glossary, the request body, the
// reply read, score and weak points stored, the topic recorded.
void SubmitAnswer(benchmark::State& state) {
    PracticeHistory history;
    const qint64 session = history.newSession();
    const qint64 question = drive(history.repository->nextQuestion(session)).value().id;
    for (auto _ : state) {
        benchmark::DoNotOptimize(drive(
            history.repository->submitAnswer(question, QStringLiteral("It balances the load."))));
    }
}

// The daily mix alone over the same amount of candidates.
void PickNext(benchmark::State& state) {
    MixInputs in;
    for (int i = 0; i < kSkills; ++i) {
        in.sessionSkills.push_back(skillName(i));
        // Counts and levels both repeat every five skills: skill 7 has a recent count of 2 and
        // level 3.
        in.recentCounts[skillName(i)] = i % 5;
        in.levels[skillName(i)] = 1 + i % 5;
    }
    in.keySkills = {skillName(1), skillName(4)};
    for (int i = 0; i < kWeakPoints; ++i) {
        in.openPoints.push_back(
            WeakPoint{i, skillName(i % kSkills), QStringLiteral("p"), true, 1 + i % 4});
    }
    in.askedCount = 6;
    in.newCount = 6;
    in.keyNewCount = 4;
    SeededPracticeRandom random(7);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pickNext(in, random));
    }
}

// The iteration count is fixed because these calls write to the database: each run then ends with
// a similar amount of data, and 400 more questions add only 4% to the stored 10,000. Real time
// also counts any waiting, which CPU time would leave out.
BENCHMARK(NextQuestion)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);
BENCHMARK(SubmitAnswer)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(400);
BENCHMARK(PickNext)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return tandiq::bench::runBenchmarks(argc, argv);
}
