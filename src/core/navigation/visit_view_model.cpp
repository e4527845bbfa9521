#include "core/navigation/visit_view_model.h"

#include <QMetaMethod>
#include <utility>

namespace tandiq::qml {

void VisitViewModel::stayWith(QObject* page) {
    setParent(page);
    taken_ = true;
    if (std::optional<QString> held = std::exchange(held_, std::nullopt)) {
        // Queued: the page takes the view model over as it is completed,
        // which may come before its handlers of the signal are connected.
        QMetaObject::invokeMethod(
            this, [this, text = std::move(*held)] { Q_EMIT messageShown(text); },
            Qt::QueuedConnection);
    }
}

void VisitViewModel::showMessage(const QString& text) {
    if (taken_ || isSignalConnected(QMetaMethod::fromSignal(&VisitViewModel::messageShown))) {
        Q_EMIT messageShown(text);
    } else {
        held_ = text;
    }
}

}  // namespace tandiq::qml
