/*
 * Binds the injectable COM calls to the real COM library, passing null for the reserved argument
 * of CoInitializeEx and for the outer object, so nothing is created as part of an aggregate.
 */
#include "loopcatch/native/windows/com_functions.h"

namespace loopcatch {

ComFunctions systemComFunctions() {
    ComFunctions functions;
    functions.initialize = [](DWORD concurrency) { return CoInitializeEx(nullptr, concurrency); };
    functions.uninitialize = [] { CoUninitialize(); };
    functions.create_instance = [](REFCLSID classId, DWORD context, REFIID interfaceId,
                                   void** object) {
        return CoCreateInstance(classId, nullptr, context, interfaceId, object);
    };
    return functions;
}

}  // namespace loopcatch
