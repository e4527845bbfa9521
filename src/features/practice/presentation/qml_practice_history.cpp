#include "features/practice/presentation/qml_practice_history.h"

namespace tandiq::qml {

PracticeHistory::PracticeHistory(std::shared_ptr<PracticeHistoryCubit> cubit, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const PracticeHistoryState& state) { show(state); }),
      shown_(binding_.state()) {
    sessions_.apply(shown_.sessions);
}

void PracticeHistory::show(const PracticeHistoryState& state) {
    shown_ = state;
    sessions_.apply(shown_.sessions);
    Q_EMIT changed();
}

}  // namespace tandiq::qml
