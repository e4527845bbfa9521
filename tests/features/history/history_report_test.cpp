/*
 * Checks, case by case, how a session's stored coaching, the queue's current stage and a failure
 * text become the card shown above the history detail. Whole cards are compared using the English
 * texts, so a wrong flag fails a case just as a wrong message does.
 */
#include <gtest/gtest.h>

#include "core/l10n/app_localizations_en.h"
#include "features/history/presentation/report_card.h"

namespace tandiq {
namespace {

using Status = ReportCard::Status;

// With the defaults a case carries a status and nothing else. The generated reviews are named Q0,
// Q1 and so on and have no coaching of their own, since these cases depend on whether reviews
// exist and not on their content.
SessionCoaching coachingOf(CoachStatus status, std::optional<double> score = std::nullopt,
                           QStringList fixes = {}, int reviews = 0) {
    SessionCoaching coaching;
    coaching.status = status;
    coaching.score = score;
    coaching.fixes = std::move(fixes);
    for (int i = 0; i < reviews; ++i) {
        coaching.reviews.push_back(
            AnswerReview{QStringLiteral("Q%1").arg(i), "said", std::nullopt});
    }
    return coaching;
}

// The name is printed when a case fails, as all cases run in one test.
struct ReportCase {
    const char* name;
    SessionReport report;
    ReportCard expected;
};

TEST(HistoryReport, TheCardFollowsTheStoredStatusAndTheQueuesStepForThisSession) {
    // Session 5 is at answer 2 of 6, which yields "(2 of 6)" in the running case.
    const CoachingStage stage{5, 2, 6};
    // The coaching status needs the stage too: with one the card counts answers and is marked
    // running, without one it falls back to the waiting text but keeps its status. A failure
    // without a known reason prints "-". The score text is rounded while the high mark uses the
    // raw value: 6.96 reads 7.0/10 but stays plain, and 7.0 itself is high. Done with neither
    // score nor reviews says that no questions were detected.
    const ReportCase cases[] = {
        {"no coaching", {}, ReportCard{}},
        {"no microphone",
         {coachingOf(CoachStatus::noMic), {}, {}},
         {true,
          Status::noMic,
          "Your microphone was not recorded in this session, so there is nothing to review.",
          false,
          false,
          "",
          false,
          {}}},
        {"failed, reason known",
         {coachingOf(CoachStatus::failed), {}, QString("AI error: down")},
         {true, Status::failed, "The review stopped: AI error: down", false, true, "", false, {}}},
        {"failed after a restart",
         {coachingOf(CoachStatus::failed), {}, {}},
         {true, Status::failed, "The review stopped: -", false, true, "", false, {}}},
        {"pending",
         {coachingOf(CoachStatus::pending), {}, {}},
         {true,
          Status::waiting,
          "Your answers will be reviewed shortly.",
          false,
          false,
          "",
          false,
          {}}},
        {"live lines",
         {coachingOf(CoachStatus::liveLines), {}, {}},
         {true,
          Status::waiting,
          "Your answers will be reviewed shortly.",
          false,
          false,
          "",
          false,
          {}}},
        {"transcribing",
         {coachingOf(CoachStatus::transcribing), {}, {}},
         {true, Status::transcribing, "Reading what you said…", true, false, "", false, {}}},
        {"coaching, running",
         {coachingOf(CoachStatus::coaching), stage, {}},
         {true, Status::coaching, "Reviewing your answers (2 of 6)…", true, false, "", false, {}}},
        {"coaching, not the running job",
         {coachingOf(CoachStatus::coaching), {}, {}},
         {true,
          Status::coaching,
          "Your answers will be reviewed shortly.",
          false,
          false,
          "",
          false,
          {}}},
        {"done, no questions",
         {coachingOf(CoachStatus::done), {}, {}},
         {true,
          Status::done,
          "No questions were detected, so there is nothing to review.",
          false,
          false,
          "",
          false,
          {}}},
        {"done, 6.96 rounds up but stays plain",
         {coachingOf(CoachStatus::done, 6.96, {"Lead with the result"}, 2), {}, {}},
         {true,
          Status::done,
          "",
          false,
          false,
          "Session score 7.0/10",
          false,
          {"Lead with the result"}}},
        {"done, 7.0 is high",
         {coachingOf(CoachStatus::done, 7.0, {}, 1), {}, {}},
         {true, Status::done, "", false, false, "Session score 7.0/10", true, {}}},
    };
    const AppLocalizationsEn texts;
    // EXPECT rather than ASSERT lets the remaining cases run after one has failed.
    for (const ReportCase& c : cases) {
        EXPECT_EQ(reportCardOf(c.report, texts), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace tandiq
