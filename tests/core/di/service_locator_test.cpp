/*
 * Checks a container that looks up shared objects by type: factories build on each request, lazy
 * singletons build once and are kept, and eager ones are handed over ready-made. Builders receive
 * the locator, so a nested get inside a builder creates the dependency chains, the missing
 * dependency and the cycle tested here. Refusals arrive as ServiceLocatorError and are compared by
 * parts of their text, while a builder's own exception has to come through as it is. The last test
 * follows the order in which kept objects are released.
 */
#include "core/di/service_locator.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tandiq {
namespace {

struct Engine {
    int serial = 0;
};
struct Car {
    std::shared_ptr<Engine> engine;
};
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual std::string greet() const = 0;
};
class EnglishGreeter : public Greeter {
public:
    std::string greet() const override { return "hello"; }
};
// Egg and Chicken refer to each other, so one must be declared ahead; a shared_ptr member may
// point to a type that is still incomplete.
struct Chicken;
struct Egg {
    std::shared_ptr<Chicken> chicken;
};
struct Chicken {
    std::shared_ptr<Egg> egg;
};
struct Unregistered {};
// Not derived from ServiceLocatorError, so a test can tell the builder's own exception from one
// raised by the locator.
class BrokenBuilder : public std::runtime_error {
public:
    BrokenBuilder() : std::runtime_error("broken builder") {}
};

// When the action does not throw, the text returned contains none of the parts the tests look for,
// so their checks fail and can print it. An exception of another type passes through to the test.
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ServiceLocatorError& error) {
        return error.what();
    }
    return "<no ServiceLocatorError>";
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(ServiceLocatorTest, FactoryGivesDistinctObjectsAndLazySingletonOneBuiltOnce) {
    ServiceLocator locator;
    int enginesBuilt = 0;
    locator.registerLazySingleton<Engine>([&](ServiceLocator&) {
        ++enginesBuilt;
        return std::make_shared<Engine>(Engine{enginesBuilt});
    });
    locator.registerFactory<Car>(
        [](ServiceLocator& l) { return std::make_shared<Car>(Car{l.get<Engine>()}); });

    // Registering alone builds nothing, not even for a type that another builder will need.
    EXPECT_FALSE(locator.isBuilt<Engine>());
    const auto first = locator.get<Car>();
    const auto second = locator.get<Car>();
    // Compares pointers: two requests give two cars, which share the one kept engine. Along with
    // the direct request below, that makes three requests for Engine and one build.
    EXPECT_NE(first, second);
    EXPECT_EQ(first->engine, second->engine);
    EXPECT_EQ(locator.get<Engine>(), first->engine);
    EXPECT_EQ(enginesBuilt, 1);
    EXPECT_TRUE(locator.isBuilt<Engine>());
    EXPECT_FALSE(locator.isBuilt<Car>()) << "factory objects are not kept";
}

TEST(ServiceLocatorTest, EagerSingletonIsTheGivenObject) {
    ServiceLocator locator;
    auto engine = std::make_shared<Engine>(Engine{7});
    locator.registerSingleton(engine);
    // Counts as built from its registration on, before a first request.
    EXPECT_TRUE(locator.isBuilt<Engine>());
    EXPECT_EQ(locator.get<Engine>(), engine);
}

TEST(ServiceLocatorTest, ImplementationIsRegisteredUnderItsInterface) {
    ServiceLocator locator;
    locator.registerLazySingleton<Greeter>(
        [](ServiceLocator&) { return std::make_shared<EnglishGreeter>(); });
    // Lookup goes by the type named at registration. The concrete class is not found, although the
    // object is one.
    EXPECT_TRUE(locator.isRegistered<Greeter>());
    EXPECT_FALSE(locator.isRegistered<EnglishGreeter>());
    EXPECT_EQ(locator.get<Greeter>()->greet(), "hello");
}

TEST(ServiceLocatorTest, UnregisteredTypeIsNamed) {
    ServiceLocator locator;
    const std::string message = messageOf([&] { locator.get<Unregistered>(); });
    EXPECT_TRUE(contains(message, "No registration for"));
    EXPECT_TRUE(contains(message, "Unregistered")) << message;
}

TEST(ServiceLocatorTest, MissingDependencyNamesWhatWasBeingBuilt) {
    ServiceLocator locator;
    // Engine is left out on purpose: the error arises in the nested get, and its text must name
    // both the missing type and the Car being built.
    locator.registerFactory<Car>(
        [](ServiceLocator& l) { return std::make_shared<Car>(Car{l.get<Engine>()}); });
    const std::string message = messageOf([&] { locator.get<Car>(); });
    EXPECT_TRUE(contains(message, "Engine")) << message;
    EXPECT_TRUE(contains(message, "needed while building")) << message;
    EXPECT_TRUE(contains(message, "Car")) << message;
}

TEST(ServiceLocatorTest, CycleIsRefusedWithItsPath) {
    ServiceLocator locator;
    locator.registerLazySingleton<Egg>(
        [](ServiceLocator& l) { return std::make_shared<Egg>(Egg{l.get<Chicken>()}); });
    locator.registerLazySingleton<Chicken>(
        [](ServiceLocator& l) { return std::make_shared<Chicken>(Chicken{l.get<Egg>()}); });
    // Egg's builder asks for Chicken, whose builder asks for Egg while that is still being built.
    // The error lists this path, and neither object is kept.
    const std::string message = messageOf([&] { locator.get<Egg>(); });
    EXPECT_TRUE(contains(message, "Dependency cycle")) << message;
    EXPECT_TRUE(contains(message, "Egg -> ")) << message;
    EXPECT_TRUE(contains(message, "Chicken -> ")) << message;
    EXPECT_FALSE(locator.isBuilt<Egg>());
    // The locator is still usable afterwards.
    EXPECT_EQ(messageOf([&] { locator.get<Chicken>(); }).find("Dependency cycle"), 0u);
}

TEST(ServiceLocatorTest, BuilderErrorReachesTheCallerUnchangedAndIsNotCached) {
    ServiceLocator locator;
    int attempts = 0;
    locator.registerLazySingleton<Engine>([&](ServiceLocator&) -> std::shared_ptr<Engine> {
        if (++attempts == 1) {
            throw BrokenBuilder();
        }
        return std::make_shared<Engine>();
    });
    // The failed first build leaves nothing behind, so the next request runs the builder again and
    // succeeds, which makes two attempts.
    EXPECT_THROW(locator.get<Engine>(), BrokenBuilder);
    EXPECT_FALSE(locator.isBuilt<Engine>());
    EXPECT_NE(locator.get<Engine>(), nullptr);
    EXPECT_EQ(attempts, 2);
}

TEST(ServiceLocatorTest, MisuseIsRefusedWithTheTypesName) {
    ServiceLocator locator;
    locator.registerFactory<Engine>([](ServiceLocator&) { return std::make_shared<Engine>(); });
    EXPECT_TRUE(contains(messageOf([&] { locator.registerSingleton(std::make_shared<Engine>()); }),
                         "Engine is already registered"));
    EXPECT_TRUE(contains(messageOf([&] { locator.registerSingleton<Car>(nullptr); }), "Car"));
    EXPECT_TRUE(contains(messageOf([&] { locator.registerFactory<Car>(nullptr); }), "Car"));
    // Can be registered only because the two null registrations above left nothing under Car. This
    // builder is valid, but returns an empty pointer, which is refused at the request and not at
    // registration.
    locator.registerFactory<Car>([](ServiceLocator&) { return std::shared_ptr<Car>(); });
    EXPECT_TRUE(contains(messageOf([&] { locator.get<Car>(); }), "returned no object"));
}

TEST(ServiceLocatorTest, ResolveAllBuildsEveryRegistration) {
    ServiceLocator locator;
    int cars = 0;
    locator.registerLazySingleton<Engine>(
        [](ServiceLocator&) { return std::make_shared<Engine>(); });
    locator.registerFactory<Car>([&](ServiceLocator& l) {
        ++cars;
        return std::make_shared<Car>(Car{l.get<Engine>()});
    });
    // Counts both registrations. The factory runs once as well, but its car is not kept, so just
    // Engine is listed as built.
    EXPECT_EQ(locator.resolveAll(), 2u);
    EXPECT_EQ(cars, 1);
    EXPECT_EQ(locator.builtTypeNames().size(), 1u);
    EXPECT_EQ(locator.registeredTypeNames().size(), 2u);
}

// Writes its name into a shared log when destroyed.
template <int N>
struct Logged {
    // Not owned: the vector has to outlive each object that writes to it.
    std::vector<int>* destroyed;
    ~Logged() { destroyed->push_back(N); }
};

// Registered in one order, built in another (2 is eager, 3 is built first and
// needs 1): released newest first, so each goes before what it was built on.
TEST(ServiceLocatorTest, SingletonsAreReleasedNewestFirst) {
    // Declared outside the block because the locator's destructor still releases an object that
    // writes here.
    std::vector<int> destroyed;
    {
        ServiceLocator locator;
        locator.registerLazySingleton<Logged<1>>(
            [&](ServiceLocator&) { return std::make_shared<Logged<1>>(&destroyed); });
        locator.registerSingleton(std::make_shared<Logged<2>>(&destroyed));
        locator.registerLazySingleton<Logged<3>>([&](ServiceLocator& l) {
            // The result is not used; the call makes sure that 1 is finished before 3.
            l.get<Logged<1>>();
            return std::make_shared<Logged<3>>(&destroyed);
        });
        locator.registerLazySingleton<Logged<4>>(
            [&](ServiceLocator&) { return std::make_shared<Logged<4>>(&destroyed); });
        locator.get<Logged<3>>();
        locator.get<Logged<4>>();

        locator.releaseSingletons();
        // The objects came into being in the order 2 (at its registration), 1 (inside the builder
        // of 3), 3 and 4; the release runs backwards through that.
        EXPECT_EQ(destroyed, (std::vector<int>{4, 3, 1, 2}));
        EXPECT_TRUE(locator.builtTypeNames().empty());
        // The registrations stay: a later request builds anew, and the
        // locator's own end releases it.
        locator.get<Logged<4>>();
    }
    // The final 4 is the second object of that type, released as the locator went out of scope.
    EXPECT_EQ(destroyed, (std::vector<int>{4, 3, 1, 2, 4}));
}

}  // namespace
}  // namespace tandiq
