#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <memory>

#include "app/mode/profile_resume_cubit.h"
#include "core/async/cubit_binding.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq::qml {

// Whether the profile has a résumé, as QML sees it.
class ProfileResume : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasResume READ hasResume NOTIFY hasResumeChanged)

public:
    explicit ProfileResume(std::shared_ptr<ProfileResumeCubit> cubit, QObject* parent = nullptr);
    static ProfileResume* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool hasResume() const { return last_; }
    // Reads the profile again (not awaited).
    Q_INVOKABLE void load();

Q_SIGNALS:
    void hasResumeChanged();

private:
    CubitBinding<ProfileResumeCubit> binding_;
    bool last_;
};

}  // namespace tandiq::qml
