#include "app/di/configure_dependencies.h"

#include "app/di/register_app_shell.h"

namespace tandiq {

void configureDependencies(ServiceLocator& locator, const PlatformServicesModule& platform) {
    (void)platform;  // read by the registrations of the platform services
    registerAppShell(locator);
}

ServiceLocator& configureDependencies() {
    configureDependencies(getIt(), PlatformServicesModule{});
    return getIt();
}

}  // namespace tandiq
