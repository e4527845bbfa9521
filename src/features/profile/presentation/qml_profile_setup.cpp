/*
 * Keeps a cached copy of the cubit's flag for QML and signals only when it flips, while finish
 * goes straight back to the cubit.
 */
#include "features/profile/presentation/qml_profile_setup.h"

#include <QQmlEngine>

#include "core/di/service_scope.h"

namespace tandiq::qml {

ProfileSetup::ProfileSetup(std::shared_ptr<ProfileSetupCubit> cubit, QObject* parent)
    : QObject(parent),
      binding_(std::move(cubit),
               [this](const bool& needed) {
                   if (needed != last_) {
                       last_ = needed;
                       Q_EMIT neededChanged();
                   }
               }),
      last_(binding_.state()) {}

ProfileSetup* ProfileSetup::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "ProfileSetup");
    // Without a locator there are no services to build on, so the engine gets null instead of an
    // object.
    if (!locator) {
        return nullptr;
    }
    return new ProfileSetup(locator->get<ProfileSetupCubit>());
}

void ProfileSetup::finish() {
    binding_.cubit().finish();
}

}  // namespace tandiq::qml
