/*
 * Protects and unprotects byte vectors by calling the Windows data-protection functions through
 * pointers resolved at run time. Both public calls share one routine, which varies only the
 * function it calls and the text of its error. The table of pointers is filled once but checked on
 * each call, so a missing library or function ends in the same exception as a failed call.
 */
#include "dpapi.h"

#include <windows.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace tandiq {
namespace {

// The data-blob layout the data-protection functions take: a 32-bit unsigned
// byte count followed by a pointer to the bytes.
struct Blob {
    std::uint32_t size;
    std::uint8_t* bytes;
};

// With this flag, a call that would need to prompt the user fails instead.
constexpr unsigned long kUiForbidden = 0x1;  // CRYPTPROTECT_UI_FORBIDDEN

using ProtectFunction = int(WINAPI*)(Blob* input, const wchar_t* description, Blob* entropy,
                                     void* reserved, void* prompt, unsigned long flags,
                                     Blob* output);
using UnprotectFunction = int(WINAPI*)(Blob* input, wchar_t** description, Blob* entropy,
                                       void* reserved, void* prompt, unsigned long flags,
                                       Blob* output);
using LocalFreeFunction = void*(WINAPI*)(void* memory);

struct Functions {
    ProtectFunction protect = nullptr;
    UnprotectFunction unprotect = nullptr;
    LocalFreeFunction localFree = nullptr;
};

// Gives null when the library or the function is missing. The module handle is not released, so a
// pointer that was found stays valid.
template <class Function>
Function lookUp(const wchar_t* library, const char* name) {
    HMODULE module = LoadLibraryW(library);
    FARPROC found = module == nullptr ? nullptr : GetProcAddress(module, name);
    // Through the generic function type, which every function pointer converts to.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

// Looked up once, on first use.
const Functions& functions() {
    // A failed lookup is kept as well: later calls see the same null pointer and do not search
    // again.
    static const Functions instance = [] {
        Functions found;
        found.protect = lookUp<ProtectFunction>(L"crypt32.dll", "CryptProtectData");
        found.unprotect = lookUp<UnprotectFunction>(L"crypt32.dll", "CryptUnprotectData");
        found.localFree = lookUp<LocalFreeFunction>(L"kernel32.dll", "LocalFree");
        return found;
    }();
    return instance;
}

}  // namespace

Dpapi::Bytes Dpapi::protect(const Bytes& bytes) {
    return run(bytes, Direction::protect);
}

Dpapi::Bytes Dpapi::unprotect(const Bytes& bytes) {
    return run(bytes, Direction::unprotect);
}

Dpapi::Bytes Dpapi::run(const Bytes& bytes, Direction direction) {
    const char* failure =
        direction == Direction::protect ? "DPAPI encrypt failed" : "DPAPI decrypt failed";
    const Functions& api = functions();
    // LocalFree is required too, since without it the output of a successful call could not be
    // released.
    if (api.protect == nullptr || api.unprotect == nullptr || api.localFree == nullptr) {
        throw std::runtime_error(failure);
    }
    // The scratch input buffer goes when the call ends, whatever its outcome.
    const std::size_t length = bytes.empty() ? 1 : bytes.size();
    const auto buffer = std::make_unique<std::uint8_t[]>(length);
    if (!bytes.empty()) {
        std::memcpy(buffer.get(), bytes.data(), bytes.size());
    }
    Blob input{static_cast<std::uint32_t>(bytes.size()), buffer.get()};
    Blob output{0, nullptr};
    // Neither direction passes entropy. The two must stay alike, because bytes protected with
    // entropy open only with the same entropy.
    const int succeeded =
        direction == Direction::protect
            ? api.protect(&input, nullptr, nullptr, nullptr, nullptr, kUiForbidden, &output)
            : api.unprotect(&input, nullptr, nullptr, nullptr, nullptr, kUiForbidden, &output);
    if (succeeded == 0) {
        throw std::runtime_error(failure);
    }
    // The output buffer is allocated by the system, so its bytes are copied into the vector before
    // LocalFree gives it back.
    Bytes result(output.bytes, output.bytes + output.size);
    api.localFree(output.bytes);
    return result;
}

}  // namespace tandiq
