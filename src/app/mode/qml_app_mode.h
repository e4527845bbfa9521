#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "app/mode/app_mode_cubit.h"
#include "core/async/cubit_binding.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {

// The app-wide mode holder as QML sees it.
class QmlAppMode : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(AppModeHolder)
    QML_SINGLETON
    Q_PROPERTY(int mode READ mode NOTIFY modeChanged)

public:
    enum Value { None, Live, Practice };
    Q_ENUM(Value)

    explicit QmlAppMode(std::shared_ptr<AppModeCubit> cubit, QObject* parent = nullptr);
    static QmlAppMode* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Value mode() const;
    Q_INVOKABLE void setMode(int mode);
    Q_INVOKABLE void clear();

    static Value toValue(const std::optional<AppMode>& mode);

Q_SIGNALS:
    void modeChanged();

private:
    CubitBinding<AppModeCubit> binding_;
    Value last_;
};

}  // namespace tandiq
