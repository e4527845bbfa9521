/*
 * Turns what a subclass paints into a texture for the scene graph. After a change, updatePaintNode
 * works out the picture's size in pixels, lets paint draw into an image of that size and wraps the
 * image in a node that fills the item. Subclasses draw in item coordinates whatever the pixel
 * size.
 */
#include "core/ui/picture_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

namespace tandiq {

PictureItem::PictureItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag the scene graph does not call updatePaintNode and nothing is shown.
    setFlag(ItemHasContents);
}

void PictureItem::setTextureSize(QSize size) {
    if (size == textureSize_) {
        return;
    }
    textureSize_ = size;
    update();
}

QSGNode* PictureItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* /*data*/) {
    // Called after update() and after each resize. A new node for each new
    // picture: it owns its texture, so the old picture goes with the old node.
    delete oldNode;
    const QSize size(qRound(width()), qRound(height()));
    const double ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = textureSize_.isEmpty()
                             ? QSize(qRound(size.width() * ratio), qRound(size.height() * ratio))
                             : textureSize_;
    // An item without an area has no node; the old one is already deleted, so null must be
    // returned.
    if (size.isEmpty() || pixels.isEmpty()) {
        return nullptr;
    }
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is turned into a texture.
        QPainter painter(&picture);
        if (antialiasing()) {
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                                   QPainter::SmoothPixmapTransform);
        }
        // Maps item units to pixels: 100 wide at a ratio of 1.5 gives 150 pixels and a scale of
        // 1.5.
        painter.scale(static_cast<double>(pixels.width()) / size.width(),
                      static_cast<double>(pixels.height()) / size.height());
        paint(&painter);
    }
    auto* node = window()->createImageNode();
    const QQuickWindow::CreateTextureOptions options =
        opaque_ ? QQuickWindow::CreateTextureOptions{} : QQuickWindow::TextureHasAlphaChannel;
    node->setTexture(window()->createTextureFromImage(picture, options));
    node->setOwnsTexture(true);
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setRect(QRectF(QPointF(0, 0), size));
    return node;
}

}  // namespace tandiq
