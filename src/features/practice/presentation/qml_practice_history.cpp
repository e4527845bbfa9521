/*
 * Keeps the history's rows and the last state in step: the constructor fills both, and each later
 * state goes through show(), which signals only a real change.
 */
#include "features/practice/presentation/qml_practice_history.h"

#include <utility>

namespace tandiq::qml {

PracticeHistory::PracticeHistory(std::shared_ptr<PracticeHistoryCubit> cubit, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const PracticeHistoryState& state) { show(state); }),
      shown_(binding_.state()) {
    sessions_.apply(shown_.sessions);
}

void PracticeHistory::show(const PracticeHistoryState& state) {
    const PracticeHistoryState before = std::exchange(shown_, state);
    // The rows are updated first, so a handler of stateChanged finds them matching sessionCount.
    sessions_.apply(shown_.sessions);
    if (before != shown_) {
        Q_EMIT stateChanged();
    }
}

}  // namespace tandiq::qml
