#pragma once

#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <optional>

namespace tandiq {

// Reports taps anywhere inside the item, on its controls too, without taking
// part in their handling: it watches the window's pointer presses and
// releases and only looks. A press and release further apart than
// kDragDistance is a drag, not a tap.
class TapWatcher : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    static constexpr double kDragDistance = 12;

    explicit TapWatcher(QQuickItem* parent = nullptr);

    // Whether a press at `down` and a release at `up` make a tap.
    static bool isTap(QPointF down, QPointF up);

Q_SIGNALS:
    void tapped();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QQuickWindow* window);

    QPointer<QQuickWindow> window_;
    std::optional<QPointF> down_;
};

}  // namespace tandiq
