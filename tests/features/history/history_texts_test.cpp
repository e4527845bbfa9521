/*
 * Checks how stored sessions become the words and rows that the history screens show. The text
 * functions turn a start time and a session's figures into lines for a given localization, and the
 * session list model serves those same lines through its roles. questionEntries() merges a
 * session's detected questions with its reviews into entries, which the question model then
 * numbers and exposes. Both models run under Qt's model tester in fatal mode, so a wrongly
 * announced row change stops the test even where no expectation looks at it.
 */
#include <gmock/gmock.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/l10n/app_localizations_en.h"
#include "features/history/presentation/question_entries_model.h"
#include "features/history/presentation/session_list_model.h"
#include "features/history/presentation/session_texts.h"

namespace tandiq {
namespace {

using ::testing::ElementsAre;

QDateTime at(int day, int hour, int minute, int second = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
}

// The locale name decides the order of day and month, the clock and the language of the weekday:
// 14:05 reads "2:05 PM" for en_US and "14:05" for en_GB. Without a name the US form is expected.
TEST(HistoryTexts, TheStartIsWrittenInTheTablesLocale) {
    EXPECT_EQ(sessionStartText(at(7, 14, 5), AppLocalizationsEn()), "Fri, Mar 7, 2025 2:05 PM");
    EXPECT_EQ(sessionStartText(at(7, 9, 30), AppLocalizationsEn("en_US")),
              "Fri, Mar 7, 2025 9:30 AM");
    EXPECT_EQ(sessionStartText(at(7, 14, 5), AppLocalizationsEn("en_GB")), "Fri, 7 Mar 2025 14:05");
    EXPECT_EQ(sessionStartText(at(7, 14, 5), AppLocalizationsEn("de_DE")),
              "Fr., 7. März 2025 14:05");
}

struct FactsCase {
    SessionSummary session;
    const char* expected;
};

TEST(HistoryTexts, TheFactsLineHasTheMinutesOnlyOnceEndedTheQuestionsAndTheScore) {
    // Each row gives id, start, end, question count and score. Minutes are whole and rounded down:
    // 59 seconds give "0 min" and 45 minutes 30 seconds give "45 min". The score is rounded to one
    // decimal, so 6.96 reads 7.0 and 6.46 reads 6.5. A missing end drops the minutes altogether,
    // whereas a missing score still shows as a dash.
    const FactsCase cases[] = {
        {{1, at(7, 14, 5), std::nullopt, 0, std::nullopt}, "No questions · average —/10"},
        {{2, at(7, 14, 5), at(7, 14, 5, 59), 1, 8.0}, "0 min · 1 question · average 8.0/10"},
        {{3, at(7, 14, 5), at(7, 14, 50, 30), 3, 6.96}, "45 min · 3 questions · average 7.0/10"},
        {{4, at(7, 14, 5), at(7, 15, 5), 12, 6.46}, "60 min · 12 questions · average 6.5/10"},
    };
    const AppLocalizationsEn texts;
    for (const FactsCase& facts : cases) {
        EXPECT_EQ(sessionFactsText(facts.session, texts), facts.expected) << facts.session.id;
    }
}

TEST(HistoryTexts, TheListModelRemovesADeletedSessionsRowAlone) {
    SessionListModel model(std::make_shared<AppLocalizationsEn>());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const std::vector<SessionSummary> three = {
        {30, at(9, 10, 0), at(9, 10, 20), 2, 9.0},
        {20, at(8, 10, 0), std::nullopt, 0, std::nullopt},
        {10, at(7, 14, 5), at(7, 14, 6), 1, 5.0},
    };
    model.apply(three);
    ASSERT_EQ(model.rowCount(), 3);
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, SessionListModel::SessionIdRole).toLongLong(), 30);
    EXPECT_EQ(model.data(first, SessionListModel::TitleRole).toString(),
              "Sun, Mar 9, 2025 10:00 AM");
    EXPECT_EQ(model.data(first, SessionListModel::SubtitleRole).toString(),
              "20 min · 2 questions · average 9.0/10");

    // The spies are attached after the first fill, so their counts cover later updates alone.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Session 20 sat in row 1. Its removal must be announced as that single row, without touching
    // the rows for 30 and 10 or resetting the model.
    model.apply({three[0], three[2]});
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 1);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(model.data(model.index(1), SessionListModel::SessionIdRole).toLongLong(), 10);

    // A harder update in one call: 20 returns at the front, 30 moves behind it, and 10 stays last
    // with its score changed from 5.0 to 7.0.
    SessionSummary coached = three[2];
    coached.coachScore = 7.0;
    model.apply({three[1], three[0], coached});
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0), SessionListModel::SessionIdRole).toLongLong(), 20);
    EXPECT_EQ(model.data(model.index(2), SessionListModel::SubtitleRole).toString(),
              "1 min · 1 question · average 7.0/10");
    model.apply({});
    EXPECT_EQ(model.rowCount(), 0);
    // The spy has been counting since before the removal, so this covers the reordering and the
    // emptying as well: neither may fall back on a reset.
    EXPECT_EQ(reset.count(), 0);
}

SessionDetail detailWith(std::vector<QuestionAnswer> questions) {
    SessionDetail detail;
    detail.id = 1;
    detail.questions = std::move(questions);
    return detail;
}

TEST(HistoryTexts, QuestionsComeFromTheReviewsOnceThereAreSomeWithTheirSuggestedAnswers) {
    // The same question appears twice with different answers, and one answer is only spaces. That
    // pins down which duplicate wins, that the bold marks are stripped and that blank text becomes
    // empty.
    const SessionDetail detail =
        detailWith({{"Why Go?", "**Speed** and tooling"}, {"Why us?", "  "}, {"Why Go?", "later"}});
    std::vector<QuestionEntry> plain = questionEntries(detail, {});
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(plain[0].question, "Why Go?");
    EXPECT_FALSE(plain[0].reviewed);
    EXPECT_EQ(plain[0].suggestedAnswer, "Speed and tooling");
    EXPECT_EQ(plain[1].suggestedAnswer, "") << "a blank answer is not shown";
    EXPECT_EQ(plain[2].suggestedAnswer, "Speed and tooling") << "the first match is used";

    const ReviewShown review{6, {"clear"}, {"numbers"}, {"say more"}};
    // With reviews present they set the entries: three detected questions give way to two reviewed
    // ones. "What else?" was never detected, so it has no answer to borrow.
    const std::vector<QuestionEntry> reviewed = questionEntries(
        detail, {{"Why Go?", "It is fast", review}, {"What else?", "", std::nullopt}});
    ASSERT_EQ(reviewed.size(), 2u);
    EXPECT_TRUE(reviewed[0].reviewed);
    EXPECT_EQ(reviewed[0].spoken, "It is fast");
    EXPECT_EQ(reviewed[0].review, review);
    EXPECT_EQ(reviewed[0].suggestedAnswer, "Speed and tooling");
    EXPECT_EQ(reviewed[1].suggestedAnswer, "") << "only an exact question matches";
    EXPECT_EQ(reviewed[1].review, std::nullopt);

    QuestionEntriesModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The second apply replaces three entries with two, so the checks below run on a model that
    // already held rows.
    model.apply(plain);
    model.apply(reviewed);
    ASSERT_EQ(model.rowCount(), 2);
    const QModelIndex first = model.index(0);
    // Numbers shown to the user start at 1, while the model's rows start at 0.
    EXPECT_EQ(model.data(first, QuestionEntriesModel::NumberRole).toInt(), 1);
    EXPECT_TRUE(model.data(first, QuestionEntriesModel::HasReviewRole).toBool());
    EXPECT_EQ(model.data(first, QuestionEntriesModel::ScoreRole).toInt(), 6);
    EXPECT_EQ(model.data(first, QuestionEntriesModel::BetterRole).toStringList(),
              QStringList{"say more"});
    EXPECT_FALSE(model.data(model.index(1), QuestionEntriesModel::HasReviewRole).toBool());
}

}  // namespace
}  // namespace tandiq
