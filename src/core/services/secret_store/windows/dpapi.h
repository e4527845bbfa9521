#pragma once

#include <cstdint>
#include <vector>

namespace tandiq {

// The Windows data-protection API for the current user: CryptProtectData and
// CryptUnprotectData from "crypt32.dll" and LocalFree from "kernel32.dll",
// each looked up by name on first use (the libraries loaded by name as well).
// Never shows a dialog. Qt-free.
class Dpapi {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Throws std::runtime_error "DPAPI encrypt failed" when the call fails.
    static Bytes protect(const Bytes& bytes);
    // Throws std::runtime_error "DPAPI decrypt failed" for bytes that were not
    // protected for this user or that were changed.
    static Bytes unprotect(const Bytes& bytes);

private:
    enum class Direction { protect, unprotect };
    static Bytes run(const Bytes& bytes, Direction direction);
};

}  // namespace tandiq
