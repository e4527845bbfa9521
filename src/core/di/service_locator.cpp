/*
 * Builds and keeps shared objects by type. A request returns the entry's stored instance if there
 * is one and otherwise runs its builder, which may request further types in turn. The stack of
 * types under construction reveals cycles and lets an error name who asked. Creation order is kept
 * apart from registration order, since release follows the first and listings the second.
 */
#include "core/di/service_locator.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__GNUG__)
#include <cxxabi.h>
#endif

namespace tandiq {

namespace {

std::string demangle(const char* mangled) {
#if defined(__GNUG__)
    int status = 0;
    // The demangler allocates its result with malloc, so free releases it.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled) {
        return demangled.get();
    }
#endif
    return mangled;
}

}  // namespace

std::string ServiceLocator::typeName(const std::type_info& type) {
    return demangle(type.name());
}

ServiceLocator::~ServiceLocator() {
    releaseSingletons();
}

void ServiceLocator::add(std::type_index type, Entry entry) {
    if (entries_.contains(type)) {
        throw ServiceLocatorError(entry.typeName + " is already registered");
    }
    const bool created = entry.instance != nullptr;
    entries_.emplace(type, std::move(entry));
    order_.push_back(type);
    if (created) {
        created_.push_back(type);
    }
}

void ServiceLocator::releaseSingletons() {
    while (!created_.empty()) {
        // Moved out first: a destructor that asks the locator finds the entry empty.
        std::shared_ptr<void> instance = std::move(entries_.at(created_.back()).instance);
        // Popped before the object is destroyed: a destructor that builds another lazy singleton
        // appends to this list, and a later pop would remove that one instead.
        created_.pop_back();
        instance.reset();
    }
}

std::shared_ptr<void> ServiceLocator::resolve(std::type_index type) {
    const auto it = entries_.find(type);
    if (it == entries_.end()) {
        std::string message = "No registration for " + demangle(type.name());
        if (!building_.empty()) {
            message += ", needed while building " + entries_.at(building_.back()).typeName;
        }
        throw ServiceLocatorError(message);
    }
    Entry& entry = it->second;
    if (entry.instance) {
        return entry.instance;
    }
    std::shared_ptr<void> object = build(type, entry);
    if (entry.kind == Kind::LazySingleton) {
        entry.instance = object;
        // Recorded only once built, so dependencies come first: if A's builder requests B, the
        // list is B, A, and A is let go of before B.
        created_.push_back(type);
    }
    return object;
}

std::shared_ptr<void> ServiceLocator::build(std::type_index type, Entry& entry) {
    // With A, B and C under construction, a request for B reports "B -> C -> B"; A is outside the
    // cycle and left out.
    if (std::find(building_.begin(), building_.end(), type) != building_.end()) {
        std::string path;
        const auto start = std::find(building_.begin(), building_.end(), type);
        for (auto it = start; it != building_.end(); ++it) {
            path += entries_.at(*it).typeName + " -> ";
        }
        throw ServiceLocatorError("Dependency cycle: " + path + entry.typeName);
    }
    building_.push_back(type);
    // Pops also when the builder throws; a type left behind would make its next request look like
    // a cycle.
    struct PopOnExit {
        std::vector<std::type_index>& stack;
        ~PopOnExit() { stack.pop_back(); }
    } pop{building_};
    std::shared_ptr<void> object = entry.builder(*this);
    if (!object) {
        throw ServiceLocatorError("The builder of " + entry.typeName + " returned no object");
    }
    return object;
}

std::vector<std::string> ServiceLocator::builtTypeNames() const {
    std::vector<std::string> names;
    for (const std::type_index& type : order_) {
        const Entry& entry = entries_.at(type);
        if (entry.instance) {
            names.push_back(entry.typeName);
        }
    }
    return names;
}

std::vector<std::string> ServiceLocator::registeredTypeNames() const {
    std::vector<std::string> names;
    for (const std::type_index& type : order_) {
        names.push_back(entries_.at(type).typeName);
    }
    return names;
}

std::size_t ServiceLocator::resolveAll() {
    // A copy, since a builder may register more types and so invalidate iterators into order_.
    const std::vector<std::type_index> types = order_;
    for (const std::type_index& type : types) {
        resolve(type);
    }
    return types.size();
}

}  // namespace tandiq
