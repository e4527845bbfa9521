#pragma once

#include <QtQml/qqmlregistration.h>
#include <QQuickItem>
#include <QSize>

class QPainter;

namespace tandiq {

// An item drawn with QPainter whose picture changes seldom (on a resize or a
// change of state). Qt's QQuickPaintedItem keeps two full-size pictures per
// item in the software scene graph: the one it paints into and the blank one
// its texture was made from, which the first paint copies before drawing.
// Here the picture is painted into an image that becomes the item's texture
// and is then dropped, so each item holds one picture.
class PictureItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PictureItem(QQuickItem* parent = nullptr);

    // Draws the picture in the item's coordinates (0, 0, width, height).
    virtual void paint(QPainter* painter) = 0;

protected:
    // The picture's pixels each way; the item's size (times the screen's
    // pixel ratio) while none is set. A smaller picture is scaled up.
    void setTextureSize(QSize size);
    // The picture covers the item with opaque colour (it needs no alpha).
    void setOpaquePainting(bool opaque) { opaque_ = opaque; }

    QSGNode* updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data) override;

private:
    QSize textureSize_;
    bool opaque_ = false;
};

}  // namespace tandiq
