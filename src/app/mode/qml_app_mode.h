#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "core/async/cubit_binding.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq::qml {

// The app-wide mode holder as QML sees it (singleton AppMode): the mode
// chosen, None before one is.
class AppMode : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Value mode READ mode NOTIFY modeChanged)

public:
    enum Value { None, Live, Practice };
    Q_ENUM(Value)

    explicit AppMode(std::shared_ptr<AppModeCubit> cubit, QObject* parent = nullptr);
    static AppMode* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Value mode() const;
    Q_INVOKABLE void setMode(tandiq::qml::AppMode::Value mode);
    Q_INVOKABLE void clear();

    static Value toValue(const std::optional<tandiq::AppMode>& mode);

Q_SIGNALS:
    void modeChanged();

private:
    CubitBinding<AppModeCubit> binding_;
    Value last_;
};

}  // namespace tandiq::qml
