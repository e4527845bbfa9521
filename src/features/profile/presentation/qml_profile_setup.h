/*
 * Declares the QML singleton through which pages read one flag of a shared cubit and tell that
 * cubit to finish.
 */
#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "core/async/cubit_binding.h"
#include "features/profile/presentation/profile_setup_cubit.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq::qml {

// The profile-setup flag as QML sees it.
class ProfileSetup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool needed READ needed NOTIFY neededChanged)

public:
    explicit ProfileSetup(std::shared_ptr<ProfileSetupCubit> cubit, QObject* parent = nullptr);
    static ProfileSetup* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool needed() const { return last_; }
    Q_INVOKABLE void finish();

Q_SIGNALS:
    void neededChanged();

private:
    // Must stay declared before last_: members are built in declaration order, and last_ takes its
    // first value from binding_.state().
    CubitBinding<ProfileSetupCubit> binding_;
    bool last_;
};

}  // namespace tandiq::qml
