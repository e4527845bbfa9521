/*
 * Paints a named icon in a single colour. The setters ignore an unchanged value, otherwise store
 * it, signal and request a repaint, which hands both to the artwork functions.
 */
#include "core/ui/style/icon.h"

#include <algorithm>

#include "core/ui/style/icon_artwork.h"

namespace tandiq {

Icon::Icon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

void Icon::setName(const QString& name) {
    if (name_ == name) {
        return;
    }
    name_ = name;
    Q_EMIT nameChanged();
    update();
}

void Icon::setColor(const QColor& color) {
    if (color_ == color) {
        return;
    }
    color_ = color;
    Q_EMIT colorChanged();
    update();
}

bool Icon::isKnown(const QString& name) {
    return icon_artwork::exists(name);
}

void Icon::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    // The largest centred square: an item of 40 x 24 gives side 24 at (8, 0).
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    icon_artwork::paint(*painter, name_, color_, square);
}

}  // namespace tandiq
