/*
 * Registers the configuration and device record as finished objects, and the clock and sleeper
 * through builders.
 */
#include "app/di/register_app_shell.h"

#include <memory>

#include "core/config/app_config.h"
#include "core/platform/device_capabilities.h"

namespace tandiq {

void registerAppShell(ServiceLocator& locator, AppConfig configuration, TimeSources time) {
    locator.registerSingleton(std::make_shared<AppConfig>(std::move(configuration)));
    locator.registerSingleton(std::make_shared<DeviceCapabilities>(DeviceCapabilities::current()));
    // A clock given by the caller is returned as it is, so start-up and the services share it;
    // null falls back to SystemClock.
    locator.registerLazySingleton<Clock>([clock = std::move(time.clock)](ServiceLocator&) {
        return clock ? clock : std::make_shared<SystemClock>();
    });
    locator.registerLazySingleton<Sleeper>([sleeper = std::move(time.sleeper)](ServiceLocator&) {
        return sleeper ? sleeper : std::make_shared<TimerSleeper>();
    });
}

}  // namespace tandiq
