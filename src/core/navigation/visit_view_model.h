#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace tandiq::qml {

// The view model of one page visit, which its page takes over. The router
// closes the visit and drops its scope as soon as the page starts to fade
// out; owned by the page, the view model lasts as long as the page reads it,
// and the page goes on showing what it had until it is gone.
// Derive from it by its full name, tandiq::qml::VisitViewModel: Qt 6.4's QML
// type registrar finds a base class of another module only by that name.
class VisitViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    // Makes `page` the owner: the view model is deleted with it.
    Q_INVOKABLE void stayWith(QObject* page) { setParent(page); }
};

}  // namespace tandiq::qml
