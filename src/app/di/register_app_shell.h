#pragma once

#include <memory>

#include "core/async/clock.h"
#include "core/config/app_config.h"
#include "core/di/service_locator.h"

namespace tandiq {

// The time and the waiting that every registration takes: one of each for
// the process; the system's when none is given.
struct TimeSources {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Sleeper> sleeper;
};

// The registrations of the app shell, start-up and sign-in: the build
// configuration (the build's unless another is given) and the platform
// record, built at once; the one Clock and the one Sleeper, lazy singletons.
void registerAppShell(ServiceLocator& locator,
                      AppConfig configuration = AppConfig::fromEnvironment(),
                      TimeSources time = {});

}  // namespace tandiq
