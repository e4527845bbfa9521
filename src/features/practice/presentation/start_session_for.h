#pragma once

#include <QCoroTask>
#include <QPointer>
#include <memory>
#include <optional>

namespace tandiq::qml {

// Starts the holder's session and tells `view`, while it lives, which one was
// started, with the length the button was drawn with, not one chosen while
// waiting.
template <class View, class Holder>
QCoro::Task<> startSessionFor(QPointer<View> view, std::shared_ptr<Holder> cubit) {
    const int minutes = cubit->state().minutes;
    const std::optional<qint64> id = co_await cubit->start();
    if (id && view) {
        Q_EMIT view->started(*id, minutes);
    }
}

}  // namespace tandiq::qml
