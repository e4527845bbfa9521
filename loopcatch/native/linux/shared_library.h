#pragma once

#include <dlfcn.h>

#include <memory>

namespace loopcatch {

// Loads the shared library `file` (kept loaded for the process) and fills a
// table of its functions, each resolved by `resolve(table, handle)`, which
// returns false when one is missing. Null when the library or a function is
// missing.
template <typename Table, typename Resolve>
std::unique_ptr<Table> loadFunctions(const char* file, Resolve resolve) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return nullptr;
    }
    auto table = std::make_unique<Table>();
    if (!resolve(*table, handle)) {
        return nullptr;
    }
    return table;
}

// Resolves one function of a table; false when the library lacks it.
template <typename Function>
bool resolveFunction(void* handle, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    return function != nullptr;
}

}  // namespace loopcatch
