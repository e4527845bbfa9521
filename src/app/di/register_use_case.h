#pragma once

#include <memory>

#include "core/di/service_locator.h"

namespace tandiq {

// Registers `UseCase`, made afresh on every request over the `Repository` the
// locator holds.
template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& locator) {
    locator.registerFactory<UseCase>([](ServiceLocator& services) {
        return std::make_shared<UseCase>(services.get<Repository>());
    });
}

}  // namespace tandiq
