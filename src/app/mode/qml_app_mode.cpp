/*
 * Bridges the mode cubit to QML: requests go to the cubit, and its states return through the
 * binding into `last_`, which QML reads. The setters leave `last_` alone, so the cubit stays the
 * one source.
 */
#include "app/mode/qml_app_mode.h"

#include <QQmlEngine>

#include "core/di/service_scope.h"

namespace tandiq::qml {

// `last_` is declared after `binding_`, so the binding is ready when its state is read.
AppMode::AppMode(std::shared_ptr<AppModeCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit),
               [this](const std::optional<tandiq::AppMode>& mode) {
                   const Value value = toValue(mode);
                   // Setting Live over Live raises no signal.
                   if (value != last_) {
                       // Stored before the signal, so a handler that reads `mode` gets the new
                       // value.
                       last_ = value;
                       Q_EMIT modeChanged();
                   }
               }),
      last_(toValue(binding_.state())) {}

AppMode* AppMode::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "AppMode");
    if (!locator) {
        return nullptr;
    }
    return new AppMode(locator->get<AppModeCubit>());
}

AppMode::Value AppMode::toValue(const std::optional<tandiq::AppMode>& mode) {
    if (!mode) {
        return None;
    }
    return *mode == tandiq::AppMode::practice ? Practice : Live;
}

AppMode::Value AppMode::mode() const {
    return last_;
}

void AppMode::setMode(Value mode) {
    switch (mode) {
        case None:
            binding_.cubit().clear();
            break;
        case Live:
            binding_.cubit().setMode(tandiq::AppMode::live);
            break;
        case Practice:
            binding_.cubit().setMode(tandiq::AppMode::practice);
            break;
    }
}

void AppMode::clear() {
    binding_.cubit().clear();
}

}  // namespace tandiq::qml
