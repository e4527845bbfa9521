#pragma once

#include <QUrl>
#include <functional>

#include "core/di/service_locator.h"
#include "core/navigation/page_registry.h"
#include "features/profile/presentation/profile_setup_cubit.h"

class QQmlEngine;

namespace tandiq {

// What the screens' registrations take from the application around them.
struct ScreensModule {
    // The profile-setup flag's reading of the profile (the résumé's file
    // name, none without one). Until the profile can be read, the default
    // answers a failure, which leaves the flag false.
    ProfileSetupCubit::ReadResumeName readResumeName;
    // Registers the features' pages (registerFeaturePages of src/app/di);
    // the application's own pages are registered beside them.
    std::function<void(PageRegistry&, ServiceLocator&)> registerPages;
};

// Registers the screens' holders and views: AppModeCubit, ProfileSetupCubit
// and ProfileResumeCubit (lazy singletons; both profile holders read through
// readResumeName), the PageRegistry with every page (the root pages,
// the stand-ins for screens not built yet and the features' pages), and the AppRouter (a lazy
// singleton, built when the root first asks for it). The sign-in holder (AuthCubit) is registered
// with the other sign-in services (or by a test).
void registerScreens(ServiceLocator& locator, ScreensModule module = {});

// Registers what start-up and the account hooks use of the mode holder and
// the profile-setup flag (ModeControl, ProfileSetupControl) over the
// registered AppModeCubit and ProfileSetupCubit.
void registerScreenStartupControls(ServiceLocator& locator);

// Prepares an engine to show the screens: the visual kit (its typeface left
// to the root, which registers it when it makes its first page), the English
// message table and the service locator the QML singletons resolve from.
void installScreens(QQmlEngine& engine, ServiceLocator& locator);

// The root view (the model gate around the application), an item that fills the main window.
inline const QUrl kRootQmlUrl{QStringLiteral("qrc:/tandiq/Tandiq/Root/Main.qml")};

}  // namespace tandiq
