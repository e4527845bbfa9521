#pragma once

#include <QObject>
#include <memory>

#include "core/di/service_locator.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {

// The service locator a QML engine's singletons resolve their holders from.
// The application installs the process-wide locator; screen tests install
// one filled with fakes.
class ServiceScope : public QObject {
    Q_OBJECT

public:
    static ServiceScope* install(QQmlEngine& engine, ServiceLocator& locator);
    static ServiceScope* of(const QQmlEngine& engine);

    // The locator of the engine's scope; without one, raises a QML error on
    // `jsEngine` naming `what` and returns null.
    static ServiceLocator* locatorFor(QQmlEngine* qmlEngine, QJSEngine* jsEngine, const char* what);

    ServiceLocator& locator() const { return *locator_; }

private:
    ServiceScope(ServiceLocator& locator, QObject* parent);

    ServiceLocator* locator_;
};

}  // namespace tandiq
