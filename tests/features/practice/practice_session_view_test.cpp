/*
 * These tests check what the view layer makes of a practice session: the clock text, one-time
 * messages, draft notifications and the list of report lines. The view model tests attach a view
 * to a live session in a SessionWorld and count its signals with QSignalSpy. The report test feeds
 * reports straight into the list model and checks both its rows and the change signals it sends.
 */
#include "features/practice/qstring_printer.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "features/practice/presentation/qml_practice_session.h"
#include "session_world.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;
using qml::PracticeSessionViewModel;

// Minutes are not folded into hours and may take three digits, as 100 minutes give "100:00". Both
// parts are padded to two digits: 65 seconds are 1 minute and 5 seconds, shown as "01:05".
TEST(PracticeSessionView, TheClockShowsWholeMinutesAndSeconds) {
    const std::vector<std::pair<std::chrono::seconds, QString>> cases{
        {15min, "15:00"},       {65s, "01:05"}, {100min, "100:00"},
        {59min + 59s, "59:59"}, {9s, "00:09"},  {0s, "00:00"},
    };
    for (const auto& [remaining, shown] : cases) {
        EXPECT_EQ(PracticeSessionViewModel::clockText(remaining), shown) << remaining.count();
    }
}

TEST(PracticeSessionView, AMessageIsAnnouncedOnceAndNeverForAFailure) {
    SessionWorld world;
    PracticeSessionViewModel view(world.cubit);
    // The spy is connected before begin(), so it would also catch a message sent while the session
    // starts.
    QSignalSpy messages(&view, &PracticeSessionViewModel::messageShown);
    world.begin();
    world.answer(QString());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front().front().toString(), QStringLiteral("Type an answer, or Skip."));
    // An edit changes the session's state again; the count staying at 1 shows that this does not
    // announce the message anew.
    world.cubit->updateDraft(QStringLiteral("x"));
    EXPECT_EQ(messages.size(), 1);

    world.repository->reportFailure = ServerFailure(QStringLiteral("No report"));
    world.run(world.cubit->endEarly());
    EXPECT_EQ(view.phase(), PracticeSessionViewModel::Failed);
    EXPECT_EQ(view.failure(), QStringLiteral("No report"));
    // The failed report is shown through failure() and must not appear as a message as well.
    EXPECT_EQ(messages.size(), 1);
}

TEST(PracticeSessionView, DraftEditsFromTheFieldAreNotEchoedBack) {
    SessionWorld world;
    PracticeSessionViewModel view(world.cubit);
    world.begin();
    // Connected after begin(), so the count covers the edits alone. The first edit changes the
    // draft from empty to "typed" and signals once; the same text again signals nothing.
    QSignalSpy drafts(&view, &PracticeSessionViewModel::draftChanged);
    view.updateDraft(QStringLiteral("typed"));
    processPostedEvents();
    EXPECT_EQ(drafts.size(), 1);
    view.updateDraft(QStringLiteral("typed"));
    processPostedEvents();
    EXPECT_EQ(drafts.size(), 1);
    EXPECT_EQ(view.draft(), QStringLiteral("typed"));
}

// Without lists the report holds a summary alone, which yields no lines.
DailyReport reportWith(bool lists) {
    DailyReport report;
    report.summary = QStringLiteral("Two answers");
    if (lists) {
        // 7.25 is exact in binary and lies halfway between 7.2 and 7.3, so it pins down that
        // averages round up at a tie. Go has an empty note, which drops the " - " part from its
        // line.
        report.perSkill = {{QStringLiteral("SQL"), 7.25, QStringLiteral("2 answered")},
                           {QStringLiteral("Go"), 5, QString()}};
        report.weakPoints = {QStringLiteral("Indexes")};
        report.keySkillsProgress = {{QStringLiteral("SQL"), 7.25, 3}};
        report.levelUps = {QStringLiteral("SQL to 3")};
        // This list is filled to show that it adds neither a heading nor a line.
        report.levelUpRecommendations = {QStringLiteral("not shown")};
    }
    return report;
}

TEST(PracticeReportLines, SectionsWithLinesOnlyInTheReportsOrder) {
    ReportLinesModel model;
    // The tester follows the model's signals through all the show() calls below and aborts the run
    // if rows and signals disagree.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.show(reportWith(true));
    using Line = ReportLinesModel::Line;
    // A heading precedes the lines of each section that has some: 4 headings and 5 lines make the
    // 9 rows.
    const std::vector<Line> expected{
        {.section = ReportLinesModel::BySkill, .heading = true},
        {.section = ReportLinesModel::BySkill, .text = QStringLiteral("SQL: 7.3/10 - 2 answered")},
        {.section = ReportLinesModel::BySkill, .text = QStringLiteral("Go: 5.0/10")},
        {.section = ReportLinesModel::WeakPoints, .heading = true},
        {.section = ReportLinesModel::WeakPoints, .text = QStringLiteral("Indexes")},
        {.section = ReportLinesModel::KeySkillsProgress, .heading = true},
        {.section = ReportLinesModel::KeySkillsProgress,
         .skill = QStringLiteral("SQL"),
         .average = QStringLiteral("7.3"),
         .level = 3},
        {.section = ReportLinesModel::LevelUps, .heading = true},
        {.section = ReportLinesModel::LevelUps, .text = QStringLiteral("SQL to 3")},
    };
    EXPECT_EQ(ReportLinesModel::linesOf(reportWith(true)), expected);
    ASSERT_EQ(model.rowCount(), 9);
    // Row 6 is the key skill line: skills take rows 0 to 2, weak points 3 and 4, and the next
    // heading row 5.
    const QModelIndex keySkill = model.index(6);
    EXPECT_EQ(model.data(keySkill, ReportLinesModel::SkillRole).toString(), QStringLiteral("SQL"));
    EXPECT_EQ(model.data(keySkill, ReportLinesModel::LevelRole).toInt(), 3);

    // Another report of the same shape changes only the lines that differ.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    DailyReport later = reportWith(true);
    // The weak point's text is in row 4, so that row alone may report a change.
    later.weakPoints = {QStringLiteral("Joins")};
    model.show(later);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toModelIndex().row(), 4);
    EXPECT_EQ(removed.count() + inserted.count(), 0);

    // A report whose lists are all empty shows only its title and summary.
    model.show(reportWith(false));
    EXPECT_EQ(model.rowCount(), 0);
    // The model is filled again first, so that passing no report has nine rows to clear.
    model.show(reportWith(true));
    model.show(std::nullopt);
    EXPECT_EQ(model.rowCount(), 0);
}

}  // namespace
}  // namespace tandiq::test
