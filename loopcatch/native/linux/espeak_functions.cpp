/*
 * Resolves the listed espeak-ng functions into one table that the whole process shares.
 */
#include "loopcatch/native/linux/espeak_functions.h"

#include "loopcatch/native/linux/shared_library.h"

namespace loopcatch {

const EspeakFunctions* espeakFunctions() {
    static const std::unique_ptr<EspeakFunctions> loaded = loadFunctions<EspeakFunctions>(
        "libespeak-ng.so.1", [](EspeakFunctions& table, void* handle) {
            bool complete = true;
// The lookup stands left of && so that it still runs after an earlier name has failed.
#define LOOPCATCH_RESOLVE(name) complete = resolveFunction(handle, #name, table.name) && complete;
            LOOPCATCH_ESPEAK_FUNCTIONS(LOOPCATCH_RESOLVE)
#undef LOOPCATCH_RESOLVE
            return complete;
        });
    return loaded.get();
}

}  // namespace loopcatch
