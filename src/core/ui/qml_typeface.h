#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tandiq {

// The application's typeface for QML views whose first frame shows no text:
// they register it (registerTypeface) just before they first lay out text,
// so that frame does not wait for the fonts.
class QmlTypeface : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Typeface)
    QML_SINGLETON

public:
    using QObject::QObject;

    // Registers the typeface and makes it the default font, if not yet done.
    Q_INVOKABLE void ensureRegistered() const;
};

}  // namespace tandiq
