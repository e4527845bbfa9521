/*
 * Draws named line icons in one colour, scaled to the item. Each icon has a builder function that
 * lays out its shape on a 24 by 24 grid with y pointing down, and outlines maps the names to these
 * builders. Setting a name or colour schedules a repaint; paint then looks up the builder, runs
 * it, fits the grid into the item, strokes the lines and fills the solid parts. A new icon needs a
 * builder and an entry in the table.
 */
#include "core/ui/icon.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace tandiq {
namespace {

// Lines are stroked; `filled` parts are painted solid.
struct Outline {
    QPainterPath lines;
    QPainterPath filled;
};

// Starts a subpath of its own, so the head is not joined to whatever was drawn before, and runs
// through the tip in one go to give it a round join. The straight shafts in this file stop one
// unit short of the tip.
void arrowHead(QPainterPath& path, QPointF tip, QPointF back1, QPointF back2) {
    path.moveTo(back1);
    path.lineTo(tip);
    path.lineTo(back2);
}

// Five upright bars centred on y = 12; the tallest, in the middle, runs from 3 to 21.
Outline soundWave() {
    Outline o;
    const double xs[] = {4, 8, 12, 16, 20};
    const double half[] = {2, 6, 9, 5, 3};
    for (int i = 0; i < 5; ++i) {
        o.lines.moveTo(xs[i], 12 - half[i]);
        o.lines.lineTo(xs[i], 12 + half[i]);
    }
    return o;
}

Outline history() {
    Outline o;
    const QRectF face(3.5, 3.5, 17, 17);
    o.lines.arcMoveTo(face, 200);
    // Angles count anticlockwise from three o'clock, so the negative sweep runs clockwise from 200
    // to -120 degrees, which is 240. That leaves a gap of 40 degrees at the lower left of the
    // clock face.
    o.lines.arcTo(face, 200, -320);
    arrowHead(o.lines, QPointF(4.2, 9.2), QPointF(1.8, 6.8), QPointF(6.6, 7.4));
    o.lines.moveTo(12, 7.5);
    o.lines.lineTo(12, 12);
    o.lines.lineTo(15, 14);
    return o;
}

Outline badge() {
    Outline o;
    o.lines.addRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
    o.lines.addEllipse(QPointF(8.5, 10.5), 2, 2);
    o.lines.moveTo(5.5, 16);
    // The curve does not touch its control point: its top is at y = 14.4, clear of the head, which
    // ends at 12.5.
    o.lines.quadTo(8.5, 12.8, 11.5, 16);
    o.lines.moveTo(14, 10);
    o.lines.lineTo(18, 10);
    o.lines.moveTo(14, 14);
    o.lines.lineTo(17, 14);
    return o;
}

Outline school() {
    Outline o;
    o.lines.moveTo(2, 9);
    o.lines.lineTo(12, 4);
    o.lines.lineTo(22, 9);
    o.lines.lineTo(12, 14);
    o.lines.closeSubpath();
    o.lines.moveTo(6, 11);
    o.lines.lineTo(6, 16);
    o.lines.quadTo(12, 20, 18, 16);
    o.lines.lineTo(18, 11);
    o.lines.moveTo(22, 9);
    o.lines.lineTo(22, 15);
    return o;
}

Outline target() {
    Outline o;
    o.lines.addEllipse(QPointF(12, 12), 9, 9);
    o.lines.addEllipse(QPointF(12, 12), 5, 5);
    // The centre dot goes into the filled part, which has no pen, so its radius stays 1.8 without
    // a stroke's width added.
    o.filled.addEllipse(QPointF(12, 12), 1.8, 1.8);
    return o;
}

Outline swap() {
    Outline o;
    o.lines.moveTo(4, 8);
    o.lines.lineTo(19, 8);
    arrowHead(o.lines, QPointF(20, 8), QPointF(16, 4), QPointF(16, 12));
    o.lines.moveTo(20, 16);
    o.lines.lineTo(5, 16);
    arrowHead(o.lines, QPointF(4, 16), QPointF(8, 12), QPointF(8, 20));
    return o;
}

Outline logout() {
    Outline o;
    o.lines.moveTo(13, 4);
    o.lines.lineTo(5, 4);
    o.lines.lineTo(5, 20);
    o.lines.lineTo(13, 20);
    o.lines.moveTo(10, 12);
    o.lines.lineTo(20, 12);
    arrowHead(o.lines, QPointF(21, 12), QPointF(17, 8), QPointF(17, 16));
    return o;
}

// Two chevrons side by side. Pointing right they span x from 5.5 to 11.5 and from 11.5 to 17.5;
// pointing left, 24 - x and the reversed sign mirror them to 18.5 to 12.5 and 12.5 to 6.5.
Outline chevrons(bool pointRight) {
    Outline o;
    const double dir = pointRight ? 1 : -1;
    for (double x : {8.0, 14.0}) {
        const double cx = pointRight ? x : 24 - x;
        o.lines.moveTo(cx - 2.5 * dir, 6);
        o.lines.lineTo(cx + 3.5 * dir, 12);
        o.lines.lineTo(cx - 2.5 * dir, 18);
    }
    return o;
}

Outline more() {
    Outline o;
    for (double x : {5.0, 12.0, 19.0}) {
        o.filled.addEllipse(QPointF(x, 12), 2, 2);
    }
    return o;
}

Outline document() {
    Outline o;
    o.lines.moveTo(14, 3);
    o.lines.lineTo(6, 3);
    o.lines.lineTo(6, 21);
    o.lines.lineTo(18, 21);
    o.lines.lineTo(18, 7);
    // Closing the path draws the slanted corner from (18, 7) back to (14, 3); the next subpath
    // adds the fold beneath it.
    o.lines.closeSubpath();
    o.lines.moveTo(14, 3);
    o.lines.lineTo(14, 7);
    o.lines.lineTo(18, 7);
    o.lines.moveTo(9, 12);
    o.lines.lineTo(15, 12);
    o.lines.moveTo(9, 16);
    o.lines.lineTo(15, 16);
    return o;
}

Outline voice() {
    Outline o;
    o.lines.addEllipse(QPointF(9, 8), 3.5, 3.5);
    o.lines.moveTo(2.5, 20);
    o.lines.quadTo(9, 11.5, 15.5, 20);
    const QRectF inner(12.5, 4.5, 7, 7);
    o.lines.arcMoveTo(inner, 50);
    // Both sound arcs run clockwise and are symmetric about three o'clock: this one from 50 to -50
    // degrees, the outer one from 55 to -55.
    o.lines.arcTo(inner, 50, -100);
    const QRectF outer(10.5, 2, 11.5, 12);
    o.lines.arcMoveTo(outer, 55);
    o.lines.arcTo(outer, 55, -110);
    return o;
}

Outline trendingUp() {
    Outline o;
    o.lines.moveTo(3, 17);
    o.lines.lineTo(9, 11);
    o.lines.lineTo(13, 15);
    o.lines.lineTo(20, 8);
    o.lines.moveTo(15, 7);
    o.lines.lineTo(21, 7);
    o.lines.lineTo(21, 13);
    return o;
}

Outline arrowRight() {
    Outline o;
    o.lines.moveTo(4, 12);
    o.lines.lineTo(19, 12);
    arrowHead(o.lines, QPointF(20, 12), QPointF(14, 6), QPointF(14, 18));
    return o;
}

Outline close() {
    Outline o;
    o.lines.moveTo(6, 6);
    o.lines.lineTo(18, 18);
    o.lines.moveTo(18, 6);
    o.lines.lineTo(6, 18);
    return o;
}

// The table is built on the first call and then shared. It holds functions rather than finished
// paths, so an outline is made anew for each paint.
const std::map<QString, std::function<Outline()>>& outlines() {
    static const std::map<QString, std::function<Outline()>> table = {
        {QStringLiteral("soundWave"), soundWave},
        {QStringLiteral("history"), history},
        {QStringLiteral("badge"), badge},
        {QStringLiteral("school"), school},
        {QStringLiteral("target"), target},
        {QStringLiteral("swap"), swap},
        {QStringLiteral("logout"), logout},
        {QStringLiteral("chevronsLeft"), [] { return chevrons(false); }},
        {QStringLiteral("chevronsRight"), [] { return chevrons(true); }},
        {QStringLiteral("more"), more},
        {QStringLiteral("document"), document},
        {QStringLiteral("voice"), voice},
        {QStringLiteral("trendingUp"), trendingUp},
        {QStringLiteral("arrowRight"), arrowRight},
        {QStringLiteral("close"), close},
    };
    return table;
}

}  // namespace

Icon::Icon(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setImplicitSize(24, 24);
}

// Takes any name, known or not; an unknown one leaves the item empty when painted. The early
// return spares a signal and a repaint when nothing changes.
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
    return outlines().count(name) > 0;
}

void Icon::paint(QPainter* painter) {
    const auto found = outlines().find(name_);
    if (found == outlines().end() || width() <= 0 || height() <= 0) {
        return;
    }
    const Outline outline = found->second();
    painter->setRenderHint(QPainter::Antialiasing);
    // The shorter side sets the scale so the icon keeps its shape, and the rest is split evenly:
    // an item of 48 by 24 gives scale 1 and a shift of 12 to the right.
    const double scale = std::min(width(), height()) / 24.0;
    painter->translate((width() - 24 * scale) / 2, (height() - 24 * scale) / 2);
    painter->scale(scale, scale);
    // The pen is scaled with the grid: 2 wide at the implicit size of 24, 4 wide at 48.
    QPen pen(color_, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter->setPen(pen);
    // Without this a brush would fill the open and closed line shapes as well.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(outline.lines);
    painter->setPen(Qt::NoPen);
    painter->setBrush(color_);
    painter->drawPath(outline.filled);
}

}  // namespace tandiq
