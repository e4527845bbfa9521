#pragma once

#include <objbase.h>

#include <functional>

namespace loopcatch {

// The COM library calls the backends make, injectable so that tests can hand
// out fake objects for what Wine does not implement.
struct ComFunctions {
    std::function<HRESULT(DWORD concurrency)> initialize;
    std::function<void()> uninitialize;
    std::function<HRESULT(REFCLSID classId, DWORD context, REFIID interfaceId, void** object)>
        create_instance;
};

// CoInitializeEx, CoUninitialize and CoCreateInstance.
ComFunctions systemComFunctions();

}  // namespace loopcatch
