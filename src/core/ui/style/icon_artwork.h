#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

// The drawings of the kit's icons: one SVG file per icon in the resources
// (icons/<name>.svg beside this file), a 24 x 24 view box drawn in
// `currentColor`. Nothing is read before the first icon is asked for.
namespace tandiq::icon_artwork {

// The resource file holding the drawing of icon `name`.
QString resourcePath(const QString& name);

// Whether `name` has a drawing.
bool exists(const QString& name);

// Draws icon `name` in `color`, its view box stretched over `bounds`; an
// unknown name draws nothing. The parsed drawing is kept per name and colour,
// so the many icons of a page parse each file once. Callable from the scene
// graph's render thread.
void paint(QPainter& painter, const QString& name, const QColor& color, const QRectF& bounds);

}  // namespace tandiq::icon_artwork
