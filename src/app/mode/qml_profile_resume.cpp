/*
 * Mirrors the résumé cubit for QML: `load` starts a read there, and the result comes back through
 * the binding.
 */
#include "app/mode/qml_profile_resume.h"

#include <QQmlEngine>

#include "core/async/detach.h"
#include "core/di/service_scope.h"

namespace tandiq::qml {

ProfileResume::ProfileResume(std::shared_ptr<ProfileResumeCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit),
               [this](const bool& hasResume) {
                   // A reload with the same answer raises no signal.
                   if (hasResume != last_) {
                       last_ = hasResume;
                       Q_EMIT hasResumeChanged();
                   }
               }),
      last_(binding_.state()) {}

ProfileResume* ProfileResume::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "ProfileResume");
    if (!locator) {
        return nullptr;
    }
    return new ProfileResume(locator->get<ProfileResumeCubit>());
}

void ProfileResume::load() {
    // The task is detached, so QML learns of the outcome only through `hasResumeChanged`.
    detach(binding_.cubit().load());
}

}  // namespace tandiq::qml
