#include "core/ui/room_light.h"

#include <QPainter>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>

#include "core/ui/style/palette.h"

namespace tandiq {
namespace {

struct Glow {
    double centreX;  // fraction of the width
    double centreY;  // fraction of the height
    double radius;   // fraction of the longer side
    QRgb colour;
};

// The picture is all soft glows: painted with a quarter of the pixels each
// way and scaled up smoothly when drawn, it differs from a full-size one by
// at most two steps of a colour channel, for a sixteenth of the painting and
// of the memory (a full-size picture of the window is 4 MB at 1280 x 800).
constexpr int kTextureDivisor = 4;

constexpr QRgb kBackdrop = palette::kBackdrop;
constexpr Glow kGlows[] = {
    {0.95, 1.05, 0.75, palette::kRoomGlowBlue},
    {0.05, -0.08, 0.55, palette::kRoomGlowViolet},
};

}  // namespace

RoomLight::RoomLight(QQuickItem* parent) : PictureItem(parent) {
    setOpaquePainting(true);
    connect(this, &QQuickItem::widthChanged, this, &RoomLight::sizeTexture);
    connect(this, &QQuickItem::heightChanged, this, &RoomLight::sizeTexture);
}

void RoomLight::sizeTexture() {
    const int width = std::max(1, qCeil(this->width() / kTextureDivisor));
    const int height = std::max(1, qCeil(this->height() / kTextureDivisor));
    setTextureSize(QSize(width, height));
}

void RoomLight::paint(QPainter* painter) {
    const QRectF area(0, 0, width(), height());
    painter->fillRect(area, QColor::fromRgba(kBackdrop));
    const double longer = std::max(area.width(), area.height());
    for (const Glow& glow : kGlows) {
        const QPointF centre(glow.centreX * area.width(), glow.centreY * area.height());
        QRadialGradient gradient(centre, glow.radius * longer);
        QColor colour = QColor::fromRgba(glow.colour);
        gradient.setColorAt(0, colour);
        colour.setAlpha(0);
        gradient.setColorAt(1, colour);
        gradient.setSpread(QGradient::PadSpread);
        // Beyond its radius a glow is fully transparent, so only the square
        // around its circle is filled (in whole pixels): the first frame
        // paints a third less, and the picture differs from filling the
        // whole area by at most one step of a colour channel.
        const double radius = gradient.radius();
        const QRectF around(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
        painter->fillRect(QRectF(area.intersected(around).toAlignedRect()), gradient);
    }
}

}  // namespace tandiq
