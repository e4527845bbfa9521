/*
 * Checks how scored attempts and manual additions become rows in the improve-topics table, one row
 * per topic key. Attempts pass through record(), which opens a topic on a weak score and updates
 * it afterwards; remove() only switches the row off, so its history is there when the topic
 * returns. Tests read the raw rows through rows() and only(), or the listing through active().
 * Scores below 6 count as weak, and the cases place the start of a strong score between 7 and 8.
 */
#include <gmock/gmock.h>

#include "core/topics/topic_store.h"
#include "database_fixture.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A fixed instant for attempts. It must stay later than the fake clock's starting time,
// 1741348800, because the manual-topic test relies on that order.
const QDateTime kMonday = QDateTime::fromSecsSinceEpoch(1780000000);

// Builds an attempt without a category; session 7 and "practice" are the values the tests look for
// in the stored row. The designated initialisers must keep the order in which the struct declares
// its members.
TopicAttempt attempt(QString name, int score, QDateTime at = kMonday, QString reason = {},
                     QStringList missed = {}) {
    return TopicAttempt{.at = std::move(at),
                        .category = std::nullopt,
                        .missed = std::move(missed),
                        .name = std::move(name),
                        .reason = std::move(reason),
                        .score = score,
                        .sessionId = 7,
                        .source = QStringLiteral("practice")};
}

class TopicStoreTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        store = std::make_unique<TopicStore>(*db, clock);
    }

    void record(std::vector<TopicAttempt> attempts) { runTask(store->record(std::move(attempts))); }
    std::vector<ImproveTopicRow> rows() {
        SelectQuery query;
        // Ids follow the order of insertion, so a test can address rows by the order in which
        // their topics were first recorded.
        query.orderBy = QStringLiteral("\"id\"");
        return runTask(db->select(db->improveTopics(), query));
    }
    ImproveTopicRow only() {
        const std::vector<ImproveTopicRow> all = rows();
        EXPECT_EQ(all.size(), 1u);
        // A wrong count is only reported above; at() then throws on an empty result instead of
        // reading past its end.
        return all.at(0);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<TopicStore> store;
};

// Scores 5 and 6 sit on either side of the limit, so only Caching gets a row. Its reason is
// trimmed, and of six missed points the first four are stored as a JSON array.
TEST_F(TopicStoreTest, AWeakNewTopicIsInsertedAndAStrongOneIsNot) {
    record({attempt(QStringLiteral("Caching"), 5, kMonday, QStringLiteral(" Shallow answer "),
                    {"a", "b", "c", "d", "e", "f"}),
            attempt(QStringLiteral("Queues"), 6)});
    const ImproveTopicRow row = only();
    EXPECT_EQ(row.name, QStringLiteral("Caching"));
    EXPECT_EQ(row.normalized, QStringLiteral("caching"));
    EXPECT_TRUE(row.active);
    EXPECT_EQ(row.attempts, 1);
    EXPECT_EQ(row.strongStreak, 0);
    EXPECT_EQ(row.latestScore, 5);
    EXPECT_EQ(row.reason, QStringLiteral("Shallow answer"));
    EXPECT_EQ(row.missed, QStringLiteral(R"(["a","b","c","d"])"));
    EXPECT_EQ(row.source, QStringLiteral("practice"));
    EXPECT_EQ(row.sourceSessionId, 7);
    EXPECT_EQ(row.createdAt, kMonday);
    EXPECT_EQ(row.lastSeenAt, kMonday);
}

TEST_F(TopicStoreTest, AnOpenTopicKeepsItsReasonUnlessScoredBelowSix) {
    record({attempt(QStringLiteral("Caching"), 4, kMonday, QStringLiteral("first"), {"x"})});
    const QDateTime later = kMonday.addSecs(60);
    // A score of 8 starts a strong streak and updates the score and time, but the reason and
    // missed points of the weak attempt stay.
    record({attempt(QStringLiteral("Caching"), 8, later, QStringLiteral("ignored"), {"y"})});
    ImproveTopicRow row = only();
    EXPECT_EQ(row.attempts, 2);
    EXPECT_EQ(row.strongStreak, 1);
    EXPECT_EQ(row.latestScore, 8);
    EXPECT_EQ(row.reason, QStringLiteral("first"));
    EXPECT_EQ(row.missed, QStringLiteral(R"(["x"])"));
    EXPECT_EQ(row.lastSeenAt, later);

    // 7 lies between the limits: too low to continue the streak, which falls back to 0, and too
    // high to replace the reason.
    record({attempt(QStringLiteral("Caching"), 7, later, QStringLiteral("ignored"), {"y"})});
    row = only();
    EXPECT_EQ(row.attempts, 3);
    EXPECT_EQ(row.strongStreak, 0);
    EXPECT_EQ(row.reason, QStringLiteral("first"));

    // A weak score replaces the reason and missed points. The lower-case spelling finds the same
    // row by its key, and the name keeps its first form.
    record({attempt(QStringLiteral("caching"), 2, later, QStringLiteral("second"), {"z"})});
    row = only();
    EXPECT_EQ(row.attempts, 4);
    EXPECT_EQ(row.reason, QStringLiteral("second"));
    EXPECT_EQ(row.missed, QStringLiteral(R"(["z"])"));
    EXPECT_EQ(row.name, QStringLiteral("Caching"));
}

TEST_F(TopicStoreTest, ARemovedTopicComesBackOnlyWhenWeakAgain) {
    // The 9 raises the streak to 1, so the 0 seen after remove() shows that removing resets it.
    record({attempt(QStringLiteral("Caching"), 3), attempt(QStringLiteral("Caching"), 9)});
    runTask(store->remove(QStringLiteral("caching")));
    const ImproveTopicRow removed = only();
    EXPECT_FALSE(removed.active);
    EXPECT_EQ(removed.strongStreak, 0);

    // A strong attempt leaves a removed topic wholly unchanged, its attempt count and last-seen
    // time included.
    record({attempt(QStringLiteral("Caching"), 9, kMonday.addDays(1))});
    EXPECT_EQ(only(), removed);

    record({attempt(QStringLiteral("Caching"), 3, kMonday.addDays(2), QStringLiteral("again"))});
    const ImproveTopicRow back = only();
    EXPECT_TRUE(back.active);
    // Two attempts before the removal plus the weak one now; the ignored 9 was not counted.
    EXPECT_EQ(back.attempts, 3);
    EXPECT_EQ(back.strongStreak, 0);
    EXPECT_EQ(back.reason, QStringLiteral("again"));
}

TEST_F(TopicStoreTest, ReasonsLongerThan120CharactersAreCut) {
    const QString exact(120, QLatin1Char('r'));
    const QString longer(121, QLatin1Char('s'));
    // Trimming comes before measuring: 124 characters with blanks shrink to 120 and stay whole.
    // The 121-character reason becomes 117 characters plus three dots, 120 in all.
    record({attempt(QStringLiteral("A1"), 1, kMonday, QStringLiteral("  ") + exact + "  "),
            attempt(QStringLiteral("B1"), 1, kMonday, longer)});
    const std::vector<ImproveTopicRow> all = rows();
    EXPECT_EQ(all.at(0).reason, exact);
    EXPECT_EQ(all.at(1).reason, QString(117, QLatin1Char('s')) + QStringLiteral("..."));
}

TEST_F(TopicStoreTest, AttemptsWithTheSameKeyShareOneRow) {
    // Seven attempts in one call give three rows, so a later attempt must find the row an earlier
    // one has just inserted. "***" has an empty key and is skipped, although its score of 0 is
    // weak.
    record({attempt(QStringLiteral("K8s"), 4), attempt(QStringLiteral("Kubernetes"), 5),
            attempt(QStringLiteral("nodejs"), 2), attempt(QStringLiteral("Node.js"), 9),
            attempt(QStringLiteral("PostgreSQL"), 1), attempt(QStringLiteral("Postgres"), 1),
            attempt(QStringLiteral("***"), 0)});
    const std::vector<ImproveTopicRow> all = rows();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].name, QStringLiteral("K8s"));
    EXPECT_EQ(all[0].attempts, 2);
    EXPECT_EQ(all[1].name, QStringLiteral("nodejs"));
    EXPECT_EQ(all[1].strongStreak, 1);
    EXPECT_EQ(all[2].attempts, 2);
}

TEST_F(TopicStoreTest, ACategoryIsWrittenOnlyWhenTheAttemptHasOne) {
    TopicAttempt first = attempt(QStringLiteral("Caching"), 4);
    first.category = QStringLiteral("technical");
    // The second attempt has no category and must not erase the one already stored.
    record({first, attempt(QStringLiteral("Caching"), 4)});
    EXPECT_EQ(only().category, QStringLiteral("technical"));
}

TEST_F(TopicStoreTest, AFailingRecordLeavesNothingBehind) {
    record({attempt(QStringLiteral("Caching"), 4)});
    const ImproveTopicRow before = only();
    // A date-time without a value cannot be stored: the second attempt fails
    // after the first one was applied in the same transaction.
    std::vector<TopicAttempt> attempts{attempt(QStringLiteral("Caching"), 2),
                                       attempt(QStringLiteral("Queues"), 2, QDateTime())};
    EXPECT_ANY_THROW(record(attempts));
    // The whole row is compared: had the first attempt stayed applied, the count would be 2 and
    // the score 2.
    EXPECT_EQ(only(), before);
}

// recordIn() works in the session it is given and leaves the commit to the caller, so an exception
// thrown after it returns also undoes its insert.
TEST_F(TopicStoreTest, RecordJoinsTheCallersTransaction) {
    const ImproveTopicsTable table = db->improveTopics();
    EXPECT_ANY_THROW(runTask(db->transaction([table](DatabaseSession& session) {
        TopicStore::recordIn(session, table, {attempt(QStringLiteral("Caching"), 1)});
        throw std::runtime_error("the caller fails later");
    })));
    EXPECT_THAT(rows(), IsEmpty());
}

TEST_F(TopicStoreTest, ManualTopicsListWithoutScoreAndComeBackWithTheirHistory) {
    runTask(store->add(TopicRef{QStringLiteral("domain"), QStringLiteral("System design")}));
    // This has the same key as "System design", so it adds no row and leaves the name and category
    // alone. The next name has an empty key and is ignored.
    runTask(store->add(TopicRef{std::nullopt, QStringLiteral("system-design")}));
    runTask(store->add(TopicRef{std::nullopt, QStringLiteral("-- ! --")}));
    std::vector<ImproveTopic> topics = runTask(store->active());
    ASSERT_EQ(topics.size(), 1u);
    EXPECT_EQ(topics[0].name, QStringLiteral("System design"));
    EXPECT_EQ(topics[0].category, QStringLiteral("domain"));
    EXPECT_EQ(topics[0].latestScore, std::nullopt);
    EXPECT_EQ(topics[0].attempts, 0);
    EXPECT_EQ(topics[0].source, QStringLiteral("manual"));
    EXPECT_EQ(topics[0].lastSeenAt, QDateTime::fromSecsSinceEpoch(1741348800));

    record({attempt(QStringLiteral("Caching"), 4), attempt(QStringLiteral("Caching"), 9)});
    runTask(store->remove(QStringLiteral("Caching")));
    // Adding a removed topic switches its row back on with score, attempts and source kept, and
    // the streak at 0. It must not take the clock's time as last seen: both topics would then tie,
    // and the lower id would put System design first.
    runTask(store->add(TopicRef{std::nullopt, QStringLiteral("caching")}));
    topics = runTask(store->active());
    ASSERT_EQ(topics.size(), 2u);
    // Seen later than the manual add, so listed first.
    const ImproveTopic& caching = topics[0];
    EXPECT_EQ(caching.name, QStringLiteral("Caching"));
    EXPECT_EQ(caching.latestScore, 9);
    EXPECT_EQ(caching.attempts, 2);
    EXPECT_EQ(caching.strongStreak, 0);
    EXPECT_EQ(caching.source, QStringLiteral("practice"));
}

TEST_F(TopicStoreTest, ActiveListsTheLatestSeenFirstThenById) {
    // SameB is recorded before SameA at the same time, so sorting ties by name would fail here.
    // Removed has the latest time and would lead the list if inactive rows were not left out.
    record({attempt(QStringLiteral("Older"), 1, kMonday),
            attempt(QStringLiteral("SameB"), 1, kMonday.addSecs(5)),
            attempt(QStringLiteral("SameA"), 1, kMonday.addSecs(5)),
            attempt(QStringLiteral("Removed"), 1, kMonday.addSecs(9))});
    runTask(store->remove(QStringLiteral("Removed")));
    std::vector<QString> names;
    for (const ImproveTopic& topic : runTask(store->active())) {
        names.push_back(topic.name);
    }
    EXPECT_THAT(names, ElementsAre("SameB", "SameA", "Older"));
}

TEST_F(TopicStoreTest, RemovingAnUnknownTopicChangesNothing) {
    record({attempt(QStringLiteral("Caching"), 1)});
    const ImproveTopicRow before = only();
    runTask(store->remove(QStringLiteral("Queues")));
    // Equality with the earlier row, and only() expecting a single one, show that no inactive row
    // for Queues was created.
    EXPECT_EQ(only(), before);
}

}  // namespace
}  // namespace tandiq::test
