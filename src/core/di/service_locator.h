#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace tandiq {

// An unregistered type, a second registration of a type, a dependency cycle
// or a builder that returned nothing. The text names the types involved.
class ServiceLocatorError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Creates and hands out the application's objects by type, with three kinds
// of registration: eager singletons (made by the caller while registering),
// lazy singletons (built on the first request, then kept for the process)
// and factories (a new object on every request). A builder asks the locator
// for what its object needs, so a request builds the missing part of the
// graph depth first. Used on the event loop's thread only. The singletons
// are let go of newest first, so each outlives everything built on it.
class ServiceLocator {
public:
    template <class T>
    using Builder = std::function<std::shared_ptr<T>(ServiceLocator&)>;

    ServiceLocator() = default;
    ~ServiceLocator();
    ServiceLocator(const ServiceLocator&) = delete;
    ServiceLocator& operator=(const ServiceLocator&) = delete;

    template <class T>
    void registerSingleton(std::shared_ptr<T> instance) {
        if (!instance) {
            throw ServiceLocatorError("No instance given for the singleton " + nameOf<T>());
        }
        add(typeid(T), Entry{Kind::Singleton, nameOf<T>(), std::move(instance), nullptr});
    }

    template <class T>
    void registerLazySingleton(Builder<T> builder) {
        add(typeid(T), Entry{Kind::LazySingleton, nameOf<T>(), nullptr, erase(std::move(builder))});
    }

    template <class T>
    void registerFactory(Builder<T> builder) {
        add(typeid(T), Entry{Kind::Factory, nameOf<T>(), nullptr, erase(std::move(builder))});
    }

    // The object registered under T; a builder's own exception reaches the
    // caller unchanged.
    template <class T>
    std::shared_ptr<T> get() {
        return std::static_pointer_cast<T>(resolve(typeid(T)));
    }

    template <class T>
    bool isRegistered() const {
        return entries_.contains(typeid(T));
    }

    // Whether the singleton registered under T exists yet.
    template <class T>
    bool isBuilt() const {
        const auto it = entries_.find(typeid(T));
        return it != entries_.end() && it->second.instance != nullptr;
    }

    // The types whose singleton exists, in registration order.
    std::vector<std::string> builtTypeNames() const;
    std::vector<std::string> registeredTypeNames() const;

    // Requests every registration once, in registration order (factory
    // objects are dropped again): proves the whole graph can be built.
    // Returns the number of registrations.
    std::size_t resolveAll();

    // Lets go of every singleton, newest first; the registrations stay, so a
    // later request builds its object again.
    void releaseSingletons();

    template <class T>
    static std::string nameOf() {
        return typeName(typeid(T));
    }
    static std::string typeName(const std::type_info& type);

private:
    enum class Kind { Singleton, LazySingleton, Factory };

    struct Entry {
        Kind kind;
        std::string typeName;
        std::shared_ptr<void> instance;
        std::function<std::shared_ptr<void>(ServiceLocator&)> builder;
    };

    template <class T>
    static std::function<std::shared_ptr<void>(ServiceLocator&)> erase(Builder<T> builder) {
        if (!builder) {
            throw ServiceLocatorError("No builder given for " + nameOf<T>());
        }
        return [builder = std::move(builder)](ServiceLocator& locator) -> std::shared_ptr<void> {
            return builder(locator);
        };
    }

    void add(std::type_index type, Entry entry);
    std::shared_ptr<void> resolve(std::type_index type);
    std::shared_ptr<void> build(std::type_index type, Entry& entry);

    std::unordered_map<std::type_index, Entry> entries_;
    std::vector<std::type_index> order_;
    // The singletons in the order they came to exist.
    std::vector<std::type_index> created_;
    std::vector<std::type_index> building_;
};

}  // namespace tandiq
