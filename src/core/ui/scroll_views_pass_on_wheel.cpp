#include "core/ui/scroll_views_pass_on_wheel.h"

#include <QCoreApplication>
#include <QEvent>

namespace tandiq {
namespace {

// A turn reaches the scroll view itself only when its content did not take
// it; left unaccepted, it goes on to the items below.
class WheelPassingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel || !watched->inherits("QQuickScrollView")) {
            return false;
        }
        event->ignore();
        return true;
    }
};

}  // namespace

void letScrollViewsPassOnTheWheel() {
    static const bool installed = [] {
        QCoreApplication::instance()->installEventFilter(
            new WheelPassingFilter(QCoreApplication::instance()));
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace tandiq
