/*
 * Checks the English text table: plural forms, number grouping, inserted parameters and the
 * messages without parameters. The table is called directly, with no QML engine, and expected
 * texts are compared whole. Messages without parameters come from a macro list, so they are walked
 * in a loop, and a few are also checked word for word. The last test reaches the table through
 * appMessages(), the way in for code that has no screen.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "core/l10n/app_localizations_en.h"

namespace tandiq {
namespace {

// Shared by the tests below; they only call const functions on it, so their order does not matter.
const AppLocalizationsEn texts;

TEST(AppLocalizations, PluralMessagesFollowTheEnglishRule) {
    // One count with the five texts it should give. Questions, streak and weak points have a
    // wording of their own for 0, while topics and skills use the other form there, as in "0
    // skills". Only 1 takes the singular; 21 does not, although it ends in 1.
    struct Case {
        int n;
        QString historyQuestions;
        QString practiceStreak;
        QString practiceWeakOpen;
        QString topicsSelected;
        QString profileSkillsCount;
    };
    const Case cases[] = {
        {0, "No questions", "No streak yet", "No open weak points",
         "0 topics selected: questions will mix them", "0 skills"},
        {1, "1 question", "1-day streak", "1 weak point to revisit", "1 topic selected", "1 skill"},
        {2, "2 questions", "2-day streak", "2 weak points to revisit",
         "2 topics selected: questions will mix them", "2 skills"},
        {12, "12 questions", "12-day streak", "12 weak points to revisit",
         "12 topics selected: questions will mix them", "12 skills"},
        {21, "21 questions", "21-day streak", "21 weak points to revisit",
         "21 topics selected: questions will mix them", "21 skills"},
        // ICU's English rule would say "one" for -1; ours takes the other form.
        {-1, "-1 questions", "-1-day streak", "-1 weak points to revisit",
         "-1 topics selected: questions will mix them", "-1 skills"},
        {-2, "-2 questions", "-2-day streak", "-2 weak points to revisit",
         "-2 topics selected: questions will mix them", "-2 skills"},
        // The other form writes plain digits, never grouped.
        {12345, "12345 questions", "12345-day streak", "12345 weak points to revisit",
         "12345 topics selected: questions will mix them", "12345 skills"},
    };
    for (const Case& c : cases) {
        // Names the count in the output, since five checks share one row.
        SCOPED_TRACE(c.n);
        EXPECT_EQ(texts.historyQuestions(c.n), c.historyQuestions);
        EXPECT_EQ(texts.practiceStreak(c.n), c.practiceStreak);
        EXPECT_EQ(texts.practiceWeakOpen(c.n), c.practiceWeakOpen);
        EXPECT_EQ(texts.topicsSelected(c.n), c.topicsSelected);
        EXPECT_EQ(texts.profileSkillsCount(c.n), c.profileSkillsCount);
    }
}

TEST(AppLocalizations, TopicsStatsIsPluralOnAttemptsOnly) {
    // The first number is a score and never changes the wording; the second one picks the form.
    // That is why a score of 1 with 0 attempts still reads "attempts".
    EXPECT_EQ(texts.topicsStats(7, 1), "Latest 7/10 · 1 attempt");
    EXPECT_EQ(texts.topicsStats(7, 3), "Latest 7/10 · 3 attempts");
    EXPECT_EQ(texts.topicsStats(1, 0), "Latest 1/10 · 0 attempts");
    EXPECT_EQ(texts.topicsStats(0, -1), "Latest 0/10 · -1 attempts");
}

TEST(AppLocalizations, ResumeLengthIsGroupedByTheLocale) {
    // Unlike the counts in the plural messages, this number gets separators. 999 and 1000 lie on
    // either side of the first one, and a minus sign does not count as a digit: -4321 becomes
    // -4,321.
    EXPECT_EQ(texts.profileResumeLoaded("cv.pdf", 1234567), "cv.pdf · 1,234,567 characters");
    EXPECT_EQ(texts.profileResumeLoaded("cv.pdf", 999), "cv.pdf · 999 characters");
    EXPECT_EQ(texts.profileResumeLoaded("cv.pdf", 1000), "cv.pdf · 1,000 characters");
    EXPECT_EQ(texts.profileResumeLoaded("cv.pdf", 0), "cv.pdf · 0 characters");
    EXPECT_EQ(texts.profileResumeLoaded("cv.pdf", -4321), "cv.pdf · -4,321 characters");
}

TEST(AppLocalizations, ParametersAreInsertedUnchanged) {
    // The path itself contains %1. Filling in path and reason one after the other with arg() would
    // put the reason into the path, so both must go in together or by other means.
    EXPECT_EQ(texts.appDataFileUnreadable("/d/%1.sqlite", "file is not a database"),
              "The data file /d/%1.sqlite cannot be read (file is not a database). It has been "
              "left as it is.");
    // The address is shown as given: blanks around it and capitals stay, and any tidying is up to
    // the caller.
    EXPECT_EQ(texts.authCodeSent(" Ann@X.io "), "Enter the code we emailed to  Ann@X.io .");
    // A parameter that looks like a placeholder is text, not a placeholder.
    EXPECT_EQ(texts.authCodeSent("%1@x.io"), "Enter the code we emailed to %1@x.io.");
    EXPECT_EQ(texts.authSignOut(""), "Sign out ()");
    EXPECT_EQ(texts.authSignOut("ann@x.io"), "Sign out (ann@x.io)");
    EXPECT_EQ(texts.coachCoaching(2, 5), "Reviewing your answers (2 of 5)…");
    EXPECT_EQ(texts.coachFailed(QStringLiteral("-")), "The review stopped: -");
    // The reason arrives as a QVariant, so a number is turned into text just as a string is.
    EXPECT_EQ(texts.coachFailed(QVariant(42)), "The review stopped: 42");
    // Scores come in as finished text, so rounding is not this table's job, and a dash can take
    // the place of an average, as in historyAverage() below.
    EXPECT_EQ(texts.coachLiveReady("7.0"), "Review ready: 7.0/10");
    EXPECT_EQ(texts.coachScore("6.5"), "Session score 6.5/10");
    EXPECT_EQ(texts.historyAverage("—"), "average —/10");
    EXPECT_EQ(texts.historyMinutes(0), "0 min");
    EXPECT_EQ(texts.historyQuestionNumber(3), "3. Question");
    EXPECT_EQ(texts.listeningTerms(14), "Words the app listens for (14)");
    EXPECT_EQ(texts.liveFor("Engineer", "Acme"), "Engineer at Acme");
    EXPECT_EQ(texts.routeNotFound("/nowhere?x=%1"), "No page at /nowhere?x=%1");
    EXPECT_EQ(texts.routeRedirectLoop("/a"), "Too many redirects at /a");
    EXPECT_EQ(texts.practiceAnswered(4), "4 answered");
    // Minutes and answers are plain numbers, the average is finished text; three parameters in a
    // row also check that their order is right.
    EXPECT_EQ(texts.practiceHistoryRow(30, 4, "7.5"), "30 min · 4 answered · average 7.5/10");
    EXPECT_EQ(texts.practiceKeyProgressLine("Go", "8.0", 3), "Go: 8.0/10 today, level 3");
    EXPECT_EQ(texts.practiceLast("Mar 7, 2025", "—"), "Last session: Mar 7, 2025, average —/10");
    EXPECT_EQ(texts.practiceLevel(2), "L2");
    EXPECT_EQ(texts.practiceScore(9), "9/10");
    EXPECT_EQ(texts.practiceSkillsHeader(12, 3), "Technical skills (12) · 3 key");
    EXPECT_EQ(texts.prepJdFrom(QStringLiteral("jd.pdf")), "From jd.pdf");
    EXPECT_EQ(texts.skillAddAs("Rust"), "Add \"Rust\" as");
    EXPECT_EQ(texts.skillRemove("Rust"), "Remove Rust; answers will not use it");
    EXPECT_EQ(texts.skillRemoved("Rust"), "Removed Rust");
    EXPECT_EQ(texts.storyDeleteTitle("Launch"), "Delete \"Launch\"?");
    EXPECT_EQ(texts.topicsLooksLearned(2),
              "Looks learned: 2 strong answers in a row. Remove it if you feel ready.");
    EXPECT_EQ(texts.voiceFailed(QString()), "Could not record: ");
    EXPECT_EQ(texts.voiceProgress("12", "40"), "12 s of clear speech · 40 s");
    EXPECT_EQ(texts.voiceReady("Mar 7, 2025 2:05 PM"),
              "Voice profile saved on Mar 7, 2025 2:05 PM.");
}

// The fixed messages as one table walked at run time: expanding a check per
// message into one function made this file take minutes to compile.
struct FixedMessage {
    // The identifier from the macro list, printed when a check fails.
    const char* name;
    // Points to a member of AppLocalizations but is called on the English object, which works
    // because that type derives from it.
    QString (AppLocalizations::*text)() const;
};

// The list macro applies this row to every entry: #name becomes the label and
// &AppLocalizations::name the function, while the text argument is ignored. A message added to the
// list is therefore tested without a change here.
#define TANDIQ_FIXED_MESSAGE_ROW(name, text) {#name, &AppLocalizations::name},
const FixedMessage fixedMessages[] = {TANDIQ_FIXED_MESSAGES(TANDIQ_FIXED_MESSAGE_ROW)};
#undef TANDIQ_FIXED_MESSAGE_ROW

TEST(AppLocalizations, FixedMessagesHaveUniqueNamesAndNonEmptyTexts) {
    QSet<QString> names;
    for (const FixedMessage& message : fixedMessages) {
        const QString name = QString::fromLatin1(message.name);
        // Must come before the insert; afterwards every name would be found.
        EXPECT_FALSE(names.contains(name)) << message.name;
        names.insert(name);
        // The brackets around the member access are required, because a call binds tighter than .*
        // does.
        EXPECT_FALSE((texts.*message.text)().isEmpty()) << message.name;
    }
    EXPECT_EQ(texts.appTitle(), "Tandiq AI");
    EXPECT_EQ(texts.liveLoadingModel(), QString::fromUtf8("Loading speech model\u2026"));
    // This text ends in three plain dots, unlike the single ellipsis character of the message
    // above.
    EXPECT_EQ(texts.practiceLoadingQuestion(), "Getting your next question...");
    EXPECT_EQ(texts.prepStartHint(),
              "Add a job description, or tick \"I don't have a job description\", to start "
              "listening.");
    // The paragraphs are set apart by blank lines, so the line breaks belong to the message; the
    // count below catches one that gets lost or added.
    EXPECT_TRUE(texts.voiceConsentBody().contains("sounds.\n\n• The voiceprint"));
    EXPECT_EQ(texts.voiceConsentBody().count('\n'), 5);
}

TEST(AppLocalizations, TextsMadeOutsideScreensComeFromTheEnglishTable) {
    // No engine, scope or locale is set up before this call, so the table must be available
    // without any of them.
    EXPECT_EQ(appMessages().localeName(), "en");
    EXPECT_EQ(appMessages().appUnknownError(), "Unknown error");
    EXPECT_EQ(appMessages().authAccountNotOpened(),
              "Signed in, but your account's data could not be opened. Request a new code and "
              "try again.");
}

}  // namespace
}  // namespace tandiq
