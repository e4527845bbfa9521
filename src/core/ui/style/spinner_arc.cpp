/*
 * Paints an open ring in one colour, sized to the item.
 */
#include "spinner_arc.h"

#include <QPainter>
#include <algorithm>

namespace tandiq {

SpinnerArc::SpinnerArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(18, 18);
}

void SpinnerArc::setColor(const QColor& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

void SpinnerArc::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    if (side <= 0) {
        return;
    }
    // A ninth of the side, but at least 2: side 36 gives 4.
    const double lineWidth = std::max(2.0, side / 9);
    // The pen straddles the outline, so the circle is inset by half its width to keep the stroke
    // inside the item.
    const QRectF circle((width() - side) / 2 + lineWidth / 2, (height() - side) / 2 + lineWidth / 2,
                        side - lineWidth, side - lineWidth);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color_, lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Angles are in sixteenths of a degree: from twelve o'clock, 270 degrees clockwise to nine
    // o'clock.
    painter->drawArc(circle, 90 * 16, -270 * 16);
}

}  // namespace tandiq
