/*
 * Paints the card's background in three layers, from back to front: a soft shadow, a gradient body
 * and a thin border. The card is the item's area less kShadowMargin on each side, and the shadow
 * spills into that margin. The active flag changes only the border's strength, and setting it
 * schedules a repaint.
 */
#include "core/ui/lit_card_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/ui/style/palette.h"

namespace tandiq {
namespace {

constexpr double kRadius = 20;
constexpr double kShadowOffset = 12;
constexpr double kShadowBlur = 24;
constexpr QRgb kShadow = palette::kCardShadow;
constexpr QRgb kGradientStart = palette::kCardGradientTop;
constexpr QRgb kGradientEnd = palette::kSurface;
constexpr QRgb kAmber = palette::kAccent;

}  // namespace

LitCardPainter::LitCardPainter(QQuickItem* parent) : PictureItem(parent) {
    setAntialiasing(true);
}

void LitCardPainter::setActive(bool active) {
    if (active_ == active) {
        return;
    }
    active_ = active;
    Q_EMIT activeChanged();
    update();
}

void LitCardPainter::paint(QPainter* painter) {
    const QRectF card(kShadowMargin, kShadowMargin, width() - 2 * kShadowMargin,
                      height() - 2 * kShadowMargin);
    if (card.width() <= 0 || card.height() <= 0) {
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);

    // A blurred shadow approximated by nested rounded rectangles whose alpha
    // follows a smooth fall-off across the blur width.
    const QColor shadow = QColor::fromRgba(kShadow);
    const int steps = 12;
    // The widest layer reaches 12 beyond this rectangle, so with the offset the shadow ends 24
    // below the card, within the margin of 36. A larger blur or offset must still fit there.
    const QRectF shadowCore = card.translated(0, kShadowOffset);
    painter->setPen(Qt::NoPen);
    for (int i = steps; i >= 1; --i) {
        const double spread = kShadowBlur / 2 * i / steps;
        // Outer layers are far fainter: the weight is about 0.006 at i = 12 and 0.85 at i = 1.
        // Since the layers overlap, their alphas build up towards the middle, to roughly 0.7 of
        // the shadow colour's own.
        const double weight = std::pow(1.0 - static_cast<double>(i) / (steps + 1), 2);
        QColor layer = shadow;
        layer.setAlphaF(shadow.alphaF() * weight / steps * 2.2);
        painter->setBrush(layer);
        painter->drawRoundedRect(shadowCore.adjusted(-spread, -spread, spread, spread),
                                 kRadius + spread, kRadius + spread);
    }

    QPainterPath shape;
    shape.addRoundedRect(card, kRadius, kRadius);
    QLinearGradient gradient(card.topLeft(), card.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(kGradientStart));
    // The second colour is reached at 45% of the diagonal and stays flat from there.
    gradient.setColorAt(0.45, QColor::fromRgba(kGradientEnd));
    gradient.setColorAt(1, QColor::fromRgba(kGradientEnd));
    painter->fillPath(shape, gradient);

    QColor border = QColor::fromRgba(kAmber);
    border.setAlphaF(active_ ? 0.55 : 0.3);
    painter->setPen(QPen(border, 1));
    painter->setBrush(Qt::NoBrush);
    // Moving the line in by half its width keeps the whole stroke inside the card's edge.
    painter->drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace tandiq
