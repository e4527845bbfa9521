#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tandiq {

// The arithmetic of one pane-resize drag: the width at the drag's start plus
// (right edge) or minus (left edge) the horizontal distance dragged so far.
// It neither clamps nor stores the width; the pane's owner does both.
class ResizeDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool leftEdge READ leftEdge WRITE setLeftEdge NOTIFY leftEdgeChanged)
    Q_PROPERTY(double startWidth READ startWidth NOTIFY dragChanged)
    Q_PROPERTY(double distance READ distance NOTIFY dragChanged)

public:
    using QObject::QObject;

    bool leftEdge() const { return leftEdge_; }
    void setLeftEdge(bool leftEdge);
    double startWidth() const { return startWidth_; }
    double distance() const { return distance_; }

    // Starts a drag from the pane's current width.
    Q_INVOKABLE void begin(double width);
    // Adds a horizontal movement and returns the proposed width.
    Q_INVOKABLE double move(double dx);

Q_SIGNALS:
    void leftEdgeChanged();
    void dragChanged();

private:
    bool leftEdge_ = false;
    double startWidth_ = 0;
    double distance_ = 0;
};

}  // namespace tandiq
