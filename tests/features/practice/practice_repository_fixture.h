/*
 * Sets up the practice repository for tests and offers shortcuts to put rows in its tables and
 * read them back. SetUp opens the database and then builds the repository from it and the fakes.
 * The test and the repository share those fakes through shared pointers, so replies, draws or
 * profile changes made later still reach the repository. Most helpers write to the database
 * directly, which leaves the scripted replies and draws untouched for the call under test.
 */
#pragma once

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "database_fixture.h"
#include "features/practice/data/practice_repository_impl.h"
#include "practice_fakes.h"
#include "scripted_random.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {

// The practice repository over a real database, with the AI endpoint, the
// profile, the random source, the clock and the waits under the test's control.
class PracticeRepositoryTest : public DatabaseTest {
protected:
    void SetUp() override {
        // Must come first: the repository below is constructed with the database of the base
        // class.
        DatabaseTest::SetUp();
        // Two technical skills and one tool. Excel is there to show where the category matters: it
        // is no daily topic, but it does appear in the scoring glossary.
        profiles->profile.skills = {
            technicalSkill(QStringLiteral("SQL")), technicalSkill(QStringLiteral("Go")),
            Skill{QStringLiteral("Excel"), QStringLiteral("reports"), QStringLiteral("tools")}};
        repository =
            std::make_shared<PracticeRepositoryImpl>(db, llm, profiles, random, clock, sleeper);
    }

    QDateTime now() const {
        // Integer division drops any fraction of a second, so a clock at 10.9 seconds gives 10.
        return QDateTime::fromSecsSinceEpoch(clock->now().time_since_epoch() /
                                             std::chrono::seconds(1));
    }

    // Without topics this is a daily session, which takes its topics from the profile.
    qint64 newSession(QStringList topics = {}) {
        return runTask(repository->startSession(10, std::move(topics))).value().id;
    }
    qint64 addQuestion(qint64 session, QString skill, QString text, QDateTime askedAt,
                       std::optional<int> score = std::nullopt, int level = 1,
                       bool skipped = false) {
        PracticeQuestionsCompanion row =
            PracticeQuestionsCompanion::insert(session, skill, text, askedAt);
        row.level = level;
        row.skipped = skipped;
        // A score brings an answer with it, so the row looks like one that was submitted. Skipped
        // is set independently, which allows a row that is both scored and skipped.
        if (score) {
            row.score = std::optional<qint64>(*score);
            row.answer = std::optional<QString>(QStringLiteral("an answer"));
        }
        return runTask(db->insert(db->practiceQuestions(), row));
    }
    // The normalized text is merely lowercased here, not passed through normalizeWeakPoint. A
    // description that should match a later reply must therefore consist of plain words with
    // single spaces.
    qint64 addWeakPoint(QString skill, QString description, int timesSeen = 1, bool open = true) {
        WeakPointsCompanion row =
            WeakPointsCompanion::insert(skill, description, description.toLower(), now());
        row.timesSeen = timesSeen;
        row.open = open;
        return runTask(db->insert(db->weakPoints(), row));
    }
    // An upsert, so a test can set a level whether or not the skill already has a row.
    void setLevel(QString skill, int level, QDateTime since) {
        SkillLevelsCompanion row = SkillLevelsCompanion::insert(skill, since, since);
        row.level = level;
        runTask(db->upsert(db->skillLevels(), row));
    }
    // Takes the JSON array as text and stores it unchanged.
    void markKeySkills(const char* json) {
        runTask(db->upsert(db->contextDocuments(),
                           ContextDocumentsCompanion::insert(QStringLiteral("key_skills"),
                                                             QStringLiteral("key_skills"),
                                                             QString::fromUtf8(json), now())));
    }
    std::vector<WeakPointRow> weakPoints() {
        SelectQuery query;
        // Ordering by id makes the index in the result follow the order of insertion, which the
        // tests rely on.
        query.orderBy = QStringLiteral("\"id\"");
        return runTask(db->select(db->weakPoints(), query));
    }
    // Needs at least one recorded request, since back() on an empty list is undefined. The ordered
    // type keeps the keys as they were sent.
    nlohmann::ordered_json lastContext() const {
        return nlohmann::ordered_json::parse(llm->requests.back().context.toStdString());
    }

    std::shared_ptr<ScriptedLlm> llm = std::make_shared<ScriptedLlm>();
    std::shared_ptr<FakeProfiles> profiles = std::make_shared<FakeProfiles>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<RecordingSleeper> sleeper = std::make_shared<RecordingSleeper>();
    std::shared_ptr<PracticeRepositoryImpl> repository;
};

// The failure of a result that must have failed, or a test failure.
template <class T>
Failure failureOf(const Result<T>& result) {
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used here. After an unexpected success a placeholder failure is returned, so the caller can
    // go on and report its own mismatches.
    EXPECT_TRUE(result.isFailure());
    return result.isFailure() ? result.failure() : UnknownFailure(QStringLiteral("<succeeded>"));
}

}  // namespace tandiq::test
