#include "app/mode/qml_app_mode.h"

#include <QQmlEngine>

#include "core/di/service_scope.h"

namespace tandiq {

QmlAppMode::QmlAppMode(std::shared_ptr<AppModeCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit),
               [this](const std::optional<AppMode>& mode) {
                   const Value value = toValue(mode);
                   if (value != last_) {
                       last_ = value;
                       Q_EMIT modeChanged();
                   }
               }),
      last_(toValue(binding_.state())) {}

QmlAppMode* QmlAppMode::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "AppModeHolder");
    if (!locator) {
        return nullptr;
    }
    return new QmlAppMode(locator->get<AppModeCubit>());
}

QmlAppMode::Value QmlAppMode::toValue(const std::optional<AppMode>& mode) {
    if (!mode) {
        return None;
    }
    return *mode == AppMode::practice ? Practice : Live;
}

QmlAppMode::Value QmlAppMode::mode() const {
    return last_;
}

void QmlAppMode::setMode(int mode) {
    switch (mode) {
        case None:
            binding_.cubit().clear();
            break;
        case Live:
            binding_.cubit().setMode(AppMode::live);
            break;
        case Practice:
            binding_.cubit().setMode(AppMode::practice);
            break;
    }
}

void QmlAppMode::clear() {
    binding_.cubit().clear();
}

}  // namespace tandiq
