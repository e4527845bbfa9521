/*
 * Mirrors the cubit's state for QML: every delivered state is copied, applied to the list model
 * and then announced.
 */
#include "features/history/presentation/qml_history.h"

#include "core/async/detach.h"

namespace tandiq::qml {

History::History(std::shared_ptr<HistoryCubit> cubit, std::shared_ptr<const AppLocalizations> texts,
                 QObject* parent)
    : VisitViewModel(parent),
      sessions_(std::move(texts)),
      binding_(std::move(cubit), [this](const HistoryState& state) { show(state); }),
      shown_(binding_.state()) {
    // Fills the rows from the state the cubit held at construction.
    sessions_.apply(shown_.sessions);
}

void History::show(const HistoryState& state) {
    shown_ = state;
    // Comes before the signal because count reads the model's rows.
    sessions_.apply(state.sessions);
    Q_EMIT stateChanged();
}

void History::deleteSession(qint64 id) {
    detach(binding_.cubit().deleteSession(id));
}

}  // namespace tandiq::qml
