#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QString>

#include "app/di/platform_services_module.h"
#include "app/di/register_app_shell.h"
#include "core/backend/backend_client.h"
#include "core/config/app_config.h"
#include "core/di/service_locator.h"

namespace tandiq {

// What the registrations take that is not a plain constructor call.
struct AppModules {
    // The backend client that start-up initialised: the one of the process.
    std::shared_ptr<BackendClient> supabase;
    PlatformServicesModule platform;
    // The per-user application-support folder (databases, secrets).
    std::function<QString()> applicationSupportFolder;
    // The backend address, key and models folder: the build's unless told
    // otherwise (a test's own stand-in and models).
    std::optional<AppConfig> configuration = {};
    // The one clock and sleeper of the process (start-up's); the system's
    // when not given.
    TimeSources time = {};
};

// Makes every registration of the application on `locator`; only the eager
// singletons are built. Called once at start-up, after the backend client's
// initialisation.
void configureDependencies(ServiceLocator& locator, AppModules modules);

}  // namespace tandiq
