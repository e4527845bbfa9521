/*
 * Ties a service locator to a QML engine by making the scope a direct child of that engine, so a
 * lookup finds it there and the engine deletes it when it is destroyed.
 */
#include "core/di/service_scope.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace tandiq {

ServiceScope::ServiceScope(ServiceLocator& locator, QObject* parent)
    : QObject(parent), locator_(&locator) {}

ServiceScope* ServiceScope::install(QQmlEngine& engine, ServiceLocator& locator) {
    // The earlier scope goes first, or findChild could still return it; on a first install this
    // deletes null, which does nothing.
    delete of(engine);
    return new ServiceScope(locator, &engine);
}

ServiceScope* ServiceScope::of(const QQmlEngine& engine) {
    return engine.findChild<ServiceScope*>(QString(), Qt::FindDirectChildrenOnly);
}

ServiceLocator* ServiceScope::locatorFor(QQmlEngine* qmlEngine, QJSEngine* jsEngine,
                                         const char* what) {
    ServiceScope* scope = qmlEngine ? of(*qmlEngine) : nullptr;
    if (!scope) {
        jsEngine->throwError(QStringLiteral("%1 needs the service locator: install a ServiceScope "
                                            "on the engine before loading screens.")
                                 .arg(QLatin1String(what)));
        return nullptr;
    }
    return &scope->locator();
}

}  // namespace tandiq
