#pragma once

#include <cstdint>

namespace loopcatch {

// A 32-bit result code in the Windows HRESULT layout: negative (top bit set)
// means failure. The Linux backends use the same layout so that failure texts
// read the same on both platforms.
using ResultCode = std::uint32_t;

inline constexpr bool isFailure(ResultCode code) {
    return (code & 0x80000000u) != 0;
}

inline constexpr ResultCode kGenericFailure = 0x80004005u;  // E_FAIL
inline constexpr ResultCode kOutOfMemory = 0x8007000Eu;     // E_OUTOFMEMORY
inline constexpr ResultCode kElementNotFound =
    0x80070490u;  // E_NOTFOUND, as for a missing endpoint
inline constexpr ResultCode kModuleNotFound =
    0x8007007Eu;  // ERROR_MOD_NOT_FOUND, as for a missing system library

// PulseAudio's error numbers carried in a failure code with the customer bit
// set, so they can never be mistaken for a system code.
inline constexpr ResultCode pulseAudioFailure(int paError) {
    return 0xA0000000u | (static_cast<ResultCode>(paError) & 0xFFFFu);
}

}  // namespace loopcatch
