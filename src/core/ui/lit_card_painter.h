#pragma once

#include <QtQml/qqmlregistration.h>
#include "core/ui/picture_item.h"

namespace tandiq {

// The lit card decoration: corners rounded 20, an amber hairline (stronger
// when active), a soft drop shadow 12 down and a dark diagonal gradient.
// The item is larger than the card by `shadowMargin` on every side so the
// shadow has room; the card is drawn inside that margin.
// The base is named in full so that the QML type registrar finds it.
class LitCardPainter : public tandiq::PictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double shadowMargin READ shadowMargin CONSTANT)

public:
    explicit LitCardPainter(QQuickItem* parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    static constexpr double kShadowMargin = 36;
    double shadowMargin() const { return kShadowMargin; }

    void paint(QPainter* painter) override;

Q_SIGNALS:
    void activeChanged();

private:
    bool active_ = false;
};

}  // namespace tandiq
