#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tandiq {

// The size classes and the tight-screen test for QML.
class QmlResponsive : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Responsive)
    QML_SINGLETON

public:
    enum SizeClass { Compact, Medium, Expanded };
    Q_ENUM(SizeClass)

    using QObject::QObject;

    Q_INVOKABLE int sizeClassFor(double windowWidth) const;
    Q_INVOKABLE bool isTightScreen(double windowWidth, double windowHeight) const;
};

}  // namespace tandiq
