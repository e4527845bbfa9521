/*
 * Builds the table of libpulse entry points on the first call and hands out the same result, null
 * included, ever after.
 */
#include "loopcatch/native/linux/pulse_functions.h"

#include "loopcatch/native/linux/shared_library.h"

namespace loopcatch {

const PulseFunctions* pulseFunctions() {
    static const std::unique_ptr<PulseFunctions> loaded =
        loadFunctions<PulseFunctions>("libpulse.so.0", [](PulseFunctions& table, void* handle) {
            bool complete = true;
// The lookup stands left of && so that it still runs after an earlier name has failed.
#define LOOPCATCH_RESOLVE(name) complete = resolveFunction(handle, #name, table.name) && complete;
            LOOPCATCH_PULSE_FUNCTIONS(LOOPCATCH_RESOLVE)
#undef LOOPCATCH_RESOLVE
            return complete;
        });
    return loaded.get();
}

}  // namespace loopcatch
