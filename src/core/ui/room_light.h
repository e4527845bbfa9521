#pragma once

#include <QtQml/qqmlregistration.h>
#include "core/ui/picture_item.h"

namespace tandiq {

// The studio backdrop's painting: the darkest background and two soft round
// glows. Its picture depends only on its size, so it repaints only when the
// size changes; it is painted small and scaled up (the glows are soft).
// The base is named in full so that the QML type registrar finds it.
class RoomLight : public tandiq::PictureItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RoomLight(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

private:
    void sizeTexture();
};

}  // namespace tandiq
