#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/di/configure_dependencies.h"
#include "core/config/app_config.h"
#include "core/platform/device_capabilities.h"

namespace tandiq {
namespace {

// The platform services replaced by fakes, so the whole graph builds here.
PlatformServicesModule fakePlatformServices() {
    return PlatformServicesModule{};
}

TEST(WholeGraphTest, AfterConfiguringOnlyTheEagerSingletonsExist) {
    ServiceLocator locator;
    configureDependencies(locator, fakePlatformServices());
    EXPECT_EQ(locator.builtTypeNames(),
              (std::vector<std::string>{ServiceLocator::nameOf<AppConfig>(),
                                        ServiceLocator::nameOf<DeviceCapabilities>()}));
    EXPECT_EQ(locator.get<AppConfig>()->environment, QString("release"));
    EXPECT_TRUE(locator.get<DeviceCapabilities>()->isDesktop);
}

TEST(WholeGraphTest, EveryRegistrationResolves) {
    ServiceLocator locator;
    configureDependencies(locator, fakePlatformServices());
    const std::size_t registrations = locator.resolveAll();
    EXPECT_EQ(registrations, locator.registeredTypeNames().size());
    EXPECT_GE(registrations, 2u);
}

TEST(WholeGraphTest, TheProcessWideLocatorIsConfiguredOnce) {
    ServiceLocator& configured = configureDependencies();
    EXPECT_EQ(&configured, &getIt());
    EXPECT_TRUE(getIt().isRegistered<AppConfig>());
}

}  // namespace
}  // namespace tandiq
