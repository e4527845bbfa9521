/*
 * Feeds one session's page from two sources that report independently: the cubit's state arrives
 * in show(), the coaching's report in showReport(). Both end in applyQuestions(), as the question
 * rows combine the stored session with the reviews, whichever comes first. stateChanged announces
 * the session's properties, reportChanged those of the report card.
 */
#include "features/history/presentation/qml_session_detail.h"

#include "core/async/detach.h"
#include "features/history/presentation/session_texts.h"

namespace tandiq::qml {

namespace {

// The reviews the questions follow: those of a finished coaching, else none.
std::vector<ReviewedAnswer> reviewedAnswersOf(const SessionReport& report) {
    std::vector<ReviewedAnswer> answers;
    // An unfinished coaching gives no reviews at all, so the page keeps the detected questions
    // until the status is done.
    if (!report.coaching || report.coaching->status != CoachStatus::done) {
        return answers;
    }
    for (const AnswerReview& review : report.coaching->reviews) {
        // Stays empty for an answer without a review, which keeps it distinct from a score of 0.
        std::optional<ReviewShown> shown;
        if (review.coaching) {
            shown = ReviewShown{review.coaching->score, review.coaching->good,
                                review.coaching->missed, review.coaching->better};
        }
        answers.push_back(ReviewedAnswer{review.question, review.spoken, shown});
    }
    return answers;
}

}  // namespace

SessionDetail::SessionDetail(std::shared_ptr<SessionDetailCubit> cubit,
                             std::shared_ptr<const AppLocalizations> texts,
                             std::unique_ptr<SessionCoachingSource> coaching, QObject* parent)
    : VisitViewModel(parent),
      texts_(std::move(texts)),
      coaching_(std::move(coaching)),
      binding_(std::move(cubit), [this](const SessionDetailState& state) { show(state); }),
      shown_(binding_.state()) {
    if (coaching_) {
        coaching_->onChange([this] { showReport(); });
        // Reads the report right away, so the card does not wait for a first change.
        showReport();
    }
    show(shown_);
}

SessionDetail::~SessionDetail() {
    if (coaching_) {
        // The callback captures this and must not outlive the view. After closeVisit() the pointer
        // is already empty.
        coaching_->onChange({});
    }
}

QString SessionDetail::title() const {
    return hasDetail() ? sessionStartText(state().detail->startedAt, *texts_) : QString();
}

QString SessionDetail::notes() const {
    return hasNotes() ? withoutBoldMarkers(*state().detail->notes) : QString();
}

void SessionDetail::summarize() {
    detach(binding_.cubit().summarize());
}

void SessionDetail::retry() {
    if (coaching_) {
        coaching_->retry();
    }
}

QCoro::Task<> SessionDetail::closeVisit() {
    // Moved out first: the page may delete this view model while the
    // coaching closes.
    std::unique_ptr<SessionCoachingSource> coaching = std::move(coaching_);
    if (coaching) {
        // Cleared before the await, since the view may be gone while the coaching closes; from
        // here on only the local pointer is used.
        coaching->onChange({});
        co_await coaching->close();
    }
}

void SessionDetail::showReport() {
    const ReportCard card = reportCardOf(coaching_->report(), *texts_);
    reviews_ = reviewedAnswersOf(coaching_->report());
    // Runs even when the card compares equal, so new reviews reach the rows without a
    // reportChanged.
    applyQuestions();
    if (card != card_) {
        card_ = card;
        Q_EMIT reportChanged();
    }
}

void SessionDetail::show(const SessionDetailState& state) {
    shown_ = state;
    applyQuestions();
    // Without a detail, both the questions and the transcript are emptied.
    transcript_.setTexts(state.detail ? state.detail->transcript : QStringList());
    Q_EMIT stateChanged();
}

void SessionDetail::applyQuestions() {
    questions_.apply(state().detail ? questionEntries(*state().detail, reviews_)
                                    : std::vector<QuestionEntry>());
}

}  // namespace tandiq::qml
