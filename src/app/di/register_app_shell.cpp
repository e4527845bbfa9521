#include "app/di/register_app_shell.h"

#include <memory>

#include "core/config/app_config.h"
#include "core/platform/device_capabilities.h"

namespace tandiq {

void registerAppShell(ServiceLocator& locator, AppConfig configuration) {
    locator.registerSingleton(std::make_shared<AppConfig>(std::move(configuration)));
    locator.registerSingleton(std::make_shared<DeviceCapabilities>(DeviceCapabilities::current()));
}

}  // namespace tandiq
