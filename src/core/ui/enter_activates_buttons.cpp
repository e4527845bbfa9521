/*
 * Turns Return and keypad Enter into Space for the focused button by way of an application-wide
 * event filter. The filter sends the button a Space event of the same type, press or release, and
 * swallows the original only if the button accepted it.
 */
#include "core/ui/enter_activates_buttons.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>

namespace tandiq {
namespace {

bool isEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) {
        return false;
    }
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

void EnterActivatesButtons::install() {
    // The static makes later calls do nothing. The application object must exist by the first
    // call, as it becomes the filter's parent.
    static EnterActivatesButtons* const filter = [] {
        auto* created = new EnterActivatesButtons(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(created);
        return created;
    }();
    Q_UNUSED(filter);
}

bool EnterActivatesButtons::eventFilter(QObject* watched, QEvent* event) {
    if (!isEnterKey(event) || !watched->inherits("QQuickAbstractButton")) {
        return false;
    }
    auto* item = static_cast<QQuickItem*>(watched);
    if (!item->hasActiveFocus()) {
        return false;
    }
    const auto* enter = static_cast<const QKeyEvent*>(event);
    QKeyEvent space(enter->type(), Qt::Key_Space, enter->modifiers() & ~Qt::KeypadModifier,
                    QStringLiteral(" "), enter->isAutoRepeat());
    // This event passes through the filter too, but its key is Space, so it does not loop.
    QCoreApplication::sendEvent(item, &space);
    event->setAccepted(space.isAccepted());
    return space.isAccepted();
}

}  // namespace tandiq
