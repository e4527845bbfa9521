/*
 * Checks the layer between the practice holders and QML: two list models, the average text and the
 * QML-facing view objects. The models are tested alone, by applying one list after another and
 * counting the row signals with QSignalSpy. The view objects are tested over a real holder from
 * the fixture, whose states reach them later through the event loop, so a test waits for an
 * expected signal or value before it checks the other counts. Some tests clear their spies between
 * actions, so that a count belongs to one action.
 */
#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/l10n/number_format.h"
#include "features/practice/domain/practice_rules.h"
#include "features/practice/presentation/improve_topics_model.h"
#include "features/practice/presentation/qml_practice_home.h"
#include "features/practice/presentation/qml_topics.h"
#include "features/practice/presentation/skill_levels_model.h"
#include "practice_screens_fixture.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

// Each word is read from its end: "Go3*" loses the star and is key, the last character gives level
// 3 and the rest the name Go. A level is therefore a single digit; "Go12" would be Go1 at level 2.
std::vector<SkillLevel> skills(const QString& spec) {
    // "Go3* SQL1": name, level, star for a key skill.
    std::vector<SkillLevel> list;
    // Empty parts are skipped so that an empty spec gives an empty list, not one skill without a
    // name.
    for (const QString& word : spec.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const bool key = word.endsWith(QLatin1Char('*'));
        const QString bare = key ? word.chopped(1) : word;
        list.push_back(SkillLevel{bare.chopped(1), bare.right(1).toInt(), key});
    }
    return list;
}

// Writes the rows in the notation that skills() reads, so a step's text can be compared with the
// model directly, order included.
QString rowsOf(const QAbstractItemModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row, 0);
        rows << model.data(at, SkillLevelsModel::NameRole).toString() +
                    QString::number(model.data(at, SkillLevelsModel::LevelRole).toInt()) +
                    (model.data(at, SkillLevelsModel::IsKeyRole).toBool() ? "*" : "");
    }
    return rows.join(QLatin1Char(' '));
}

// A list in the notation of skills() and how many times each row signal must come while it is
// applied.
struct Step {
    const char* next;
    int inserted;
    int removed;
    int moved;
    int changed;
};

// Each list follows the one before it; the counts are the row operations that
// took the model there (a run of new or removed rows is one operation).
TEST(SkillLevelsModelTest, FollowsEachListRowByRowWithoutAReset) {
    SkillLevelsModel model;
    // The tester checks the model's consistency on its signals and in Fatal mode ends the run at
    // the first breach.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // In the sixth step Rust moves to the front, one move, and Kafka and SQL each lose their star,
    // two changes, though their rows are neighbours. The last step takes out three rows as one
    // removal.
    const Step steps[] = {
        {"Go1 SQL1 Rust1", 1, 0, 0, 0},       // filled
        {"Go1 SQL2 Rust1", 0, 0, 0, 1},       // a level rises
        {"SQL2* Go1 Rust1", 0, 0, 1, 1},      // starred, so it moves to the front
        {"SQL2* Rust1", 0, 1, 0, 0},          // removed
        {"Kafka1* SQL2* Rust1", 1, 0, 0, 0},  // added at the front
        {"Rust1 Kafka1 SQL2", 0, 0, 1, 2},    // unstarred and reordered
        {"", 0, 1, 0, 0},                     // emptied
    };
    for (const Step& step : steps) {
        // The reset spy is left out here: its count must be zero over the whole run, not just per
        // step.
        inserted.clear();
        removed.clear();
        moved.clear();
        changed.clear();
        model.apply(skills(QString::fromLatin1(step.next)));
        EXPECT_EQ(rowsOf(model), QString::fromLatin1(step.next));
        EXPECT_EQ(inserted.size(), step.inserted) << step.next;
        EXPECT_EQ(removed.size(), step.removed) << step.next;
        EXPECT_EQ(moved.size(), step.moved) << step.next;
        EXPECT_EQ(changed.size(), step.changed) << step.next;
    }
    EXPECT_EQ(reset.size(), 0);
}

TEST(ImproveTopicsModelTest, TopicRowsCarryTheirChoice) {
    ImproveTopicsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ImproveTopic topic;
    topic.name = QStringLiteral("Joins");
    topic.latestScore = 5;
    topic.attempts = 2;
    model.apply({TopicTileRow{topic, false}});
    // The spy is made after the first apply(), so it counts only the flip of the choice from false
    // to true.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.apply({TopicTileRow{topic, true}});
    EXPECT_EQ(changed.size(), 1);
    const QModelIndex row = model.index(0, 0);
    EXPECT_TRUE(model.data(row, ImproveTopicsModel::SelectedRole).toBool());
    EXPECT_TRUE(model.data(row, ImproveTopicsModel::HasScoreRole).toBool());
    EXPECT_EQ(model.data(row, ImproveTopicsModel::LatestScoreRole).toInt(), 5);
    EXPECT_EQ(model.data(row, ImproveTopicsModel::CategoryRole).toString(), QString());
}

TEST(PracticeTextsTest, Averages) {
    EXPECT_EQ(averageText(7.26), QStringLiteral("7.3"));
    EXPECT_EQ(averageText(7.0), QStringLiteral("7.0"));
    EXPECT_EQ(averageText(std::nullopt), QStringLiteral("\u2014"));
}

TEST_F(PracticeScreensTest, TheHomeShowsEachNewFailureOnce) {
    auto holder = homeHolder();
    qml::PracticeHome home(holder);
    QSignalSpy failed(&home, &qml::PracticeHome::messageShown);
    runTask(holder->load());
    ASSERT_TRUE(waitUntil([&] { return !home.loading(); }));
    EXPECT_EQ(home.skillCount(), 2);
    EXPECT_EQ(home.keySkillCount(), 0);
    EXPECT_EQ(home.sessionLengths(), QList<int>({15, 30, 45, 60}));

    runTask(holder->addKey(QString()));
    runTask(holder->addKey(QString()));
    holder->setMinutes(15);
    // States reach the view in order: once the length shows, both failures came.
    ASSERT_TRUE(waitUntil([&] { return home.minutes() == 15; }));
    EXPECT_EQ(failed.size(), 1) << "the same message twice in a row shows once";
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Type a skill name."));

    // The change of length came in between, so the same message now counts as new and is shown a
    // second time.
    runTask(holder->addKey(QString()));
    ASSERT_TRUE(waitUntil([&] { return failed.size() == 2; }));
    EXPECT_EQ(home.minutes(), 15);
}

// Each group's signal comes only when a property of that group changed, so a
// binding to the skills is not read again while the length moves.
TEST_F(PracticeScreensTest, EachHomeGroupAnnouncesOnlyItsOwnChanges) {
    auto holder = homeHolder();
    qml::PracticeHome home(holder);
    QSignalSpy loading(&home, &qml::PracticeHome::loadingChanged);
    QSignalSpy figures(&home, &qml::PracticeHome::figuresChanged);
    QSignalSpy lastSession(&home, &qml::PracticeHome::lastSessionChanged);
    QSignalSpy start(&home, &qml::PracticeHome::startChanged);
    const auto clearSpies = [&] {
        loading.clear();
        figures.clear();
        lastSession.clear();
        start.clear();
    };
    runTask(holder->load());
    ASSERT_TRUE(waitUntil([&] { return loading.size() == 1; }));
    EXPECT_EQ(figures.size(), 1);
    EXPECT_EQ(start.size(), 1) << "loaded, the session can start";
    EXPECT_EQ(lastSession.size(), 0) << "no session before or after";

    clearSpies();
    // The length belongs to the start group, so only startChanged comes.
    home.setMinutes(45);
    ASSERT_TRUE(waitUntil([&] { return start.size() == 1; }));
    EXPECT_EQ(home.minutes(), 45);
    EXPECT_EQ(loading.size(), 0);
    EXPECT_EQ(figures.size(), 0);
    EXPECT_EQ(lastSession.size(), 0);

    clearSpies();
    // From no key skill to one: the change shows in the figures group alone.
    home.toggleKey(holder->state().skills.front().name);
    ASSERT_TRUE(waitUntil([&] { return figures.size() == 1; }));
    EXPECT_EQ(home.keySkillCount(), 1);
    EXPECT_EQ(loading.size(), 0);
    EXPECT_EQ(start.size(), 0) << "the length and the start are as they were";
    EXPECT_EQ(lastSession.size(), 0);

    clearSpies();
    home.start();
    ASSERT_TRUE(waitUntil([&] { return start.size() == 2; })) << "starting, then started";
    EXPECT_EQ(figures.size(), 0);
    EXPECT_EQ(lastSession.size(), 0) << "the home reads the sessions again only on reload";

    clearSpies();
    // The session started above is read only now; the reload does not pass through the loading
    // state again, or loadingChanged would have come.
    home.reload();
    ASSERT_TRUE(waitUntil([&] { return lastSession.size() == 1; }));
    EXPECT_TRUE(home.hasLastSession());
    EXPECT_EQ(loading.size(), 0);
}

TEST_F(PracticeScreensTest, EachTopicsGroupAnnouncesOnlyItsOwnChanges) {
    addTopic(QStringLiteral("Caching"));
    auto holder = topicsHolder();
    qml::Topics topics(holder);
    QSignalSpy loading(&topics, &qml::Topics::loadingChanged);
    QSignalSpy tiles(&topics, &qml::Topics::topicsChanged);
    QSignalSpy start(&topics, &qml::Topics::startChanged);
    runTask(holder->load());
    ASSERT_TRUE(waitUntil([&] { return loading.size() == 1; }));
    EXPECT_EQ(tiles.size(), 1);
    EXPECT_EQ(start.size(), 0) << "nothing chosen: the start stays off";

    loading.clear();
    tiles.clear();
    // Before anything is chosen the length still moves the start group, without touching the
    // tiles.
    topics.setMinutes(45);
    ASSERT_TRUE(waitUntil([&] { return start.size() == 1; }));
    EXPECT_EQ(tiles.size(), 0);

    start.clear();
    // One toggle touches two groups: the tile's choice and, since a first topic is now chosen,
    // whether a start is possible.
    topics.toggle(QStringLiteral("Caching"));
    ASSERT_TRUE(waitUntil([&] { return tiles.size() == 1; }));
    EXPECT_EQ(topics.selectedCount(), 1);
    ASSERT_TRUE(waitUntil([&] { return start.size() == 1; })) << "chosen: the start is on";
    EXPECT_TRUE(topics.canStart());
    EXPECT_EQ(loading.size(), 0);
}

TEST_F(PracticeScreensTest, TheHomeAnnouncesAStartedSessionWithItsLength) {
    auto holder = homeHolder();
    qml::PracticeHome home(holder);
    QSignalSpy started(&home, &qml::PracticeHome::started);
    runTask(holder->load());
    home.setMinutes(60);
    home.start();
    ASSERT_TRUE(waitUntil([&] { return started.size() == 1; }));
    // The signal carries the id of the new session and then the length, 60 as chosen before
    // start().
    EXPECT_GT(started.at(0).at(0).toLongLong(), 0);
    EXPECT_EQ(started.at(0).at(1).toInt(), 60);
}

}  // namespace
}  // namespace tandiq::test
