/*
 * Turns a session report into the values its card shows: status, message, spinner, error flag,
 * score and fixes. A single switch over the coaching status fills a card that starts from its
 * defaults, so a branch sets only what differs from them. Nothing is kept between calls.
 */
#include "features/history/presentation/report_card.h"

#include "core/l10n/number_format.h"

namespace tandiq {

ReportCard reportCardOf(const SessionReport& report, const AppLocalizations& texts) {
    ReportCard card;
    if (!report.coaching) {
        return card;
    }
    const SessionCoaching& coaching = *report.coaching;
    card.shown = true;
    switch (coaching.status) {
        case CoachStatus::noMic:
            card.status = ReportCard::Status::noMic;
            card.message = texts.coachNoMic();
            break;
        case CoachStatus::failed:
            card.status = ReportCard::Status::failed;
            // A failure without a text shows a dash in the message.
            card.message = texts.coachFailed(report.failure.value_or(QStringLiteral("-")));
            card.failed = true;
            break;
        case CoachStatus::pending:
        case CoachStatus::liveLines:
            card.status = ReportCard::Status::waiting;
            card.message = texts.coachSoon();
            break;
        case CoachStatus::transcribing:
            card.status = ReportCard::Status::transcribing;
            card.message = texts.coachReading();
            card.busy = true;
            break;
        case CoachStatus::coaching:
            card.status = ReportCard::Status::coaching;
            // Coaching can be under way before its stage is known. Without done and total counts
            // the card shows no spinner and the same message as while waiting.
            card.busy = report.stage.has_value();
            card.message = report.stage
                               ? texts.coachCoaching(report.stage->done, report.stage->total)
                               : texts.coachSoon();
            break;
        case CoachStatus::done:
            card.status = ReportCard::Status::done;
            if (coaching.reviews.empty()) {
                card.message = texts.coachNoQuestions();
            }
            if (coaching.score) {
                // The text is rounded but the comparison is not: 6.96 reads as 7.0 and still
                // leaves scoreHigh false.
                card.score = texts.coachScore(oneDecimal(*coaching.score));
                card.scoreHigh = *coaching.score >= 7.0;
            }
            card.fixes = coaching.fixes;
            break;
    }
    return card;
}

}  // namespace tandiq
