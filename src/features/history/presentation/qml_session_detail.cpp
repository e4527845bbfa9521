#include "features/history/presentation/qml_session_detail.h"

#include "core/async/detach.h"
#include "features/history/presentation/session_texts.h"

namespace tandiq::qml {

SessionDetail::SessionDetail(std::shared_ptr<SessionDetailCubit> cubit,
                             std::shared_ptr<const AppLocalizations> texts, QObject* parent)
    : QObject(parent),
      texts_(std::move(texts)),
      binding_(std::move(cubit), [this](const SessionDetailState& state) { show(state); }),
      shown_(binding_.state()) {
    show(shown_);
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

void SessionDetail::showReviews(std::vector<ReviewedAnswer> reviews) {
    reviews_ = std::move(reviews);
    applyQuestions();
}

void SessionDetail::show(const SessionDetailState& state) {
    shown_ = state;
    applyQuestions();
    transcript_.apply(state.detail ? state.detail->transcript : QStringList());
    Q_EMIT stateChanged();
}

void SessionDetail::applyQuestions() {
    questions_.apply(state().detail ? questionEntries(*state().detail, reviews_)
                                    : std::vector<QuestionEntry>());
}

}  // namespace tandiq::qml
