#pragma once

#include <chrono>
#include <thread>

namespace tandiq {

// Watches `ready` for at most `limit` without going to sleep; gives whether it
// came true. Waking a sleeping thread costs tens of microseconds on a virtual
// or idle machine, more than a short database job takes, so each side of a
// worker watches a little while for the other's next message before it sleeps.
// After a few microseconds on the spot it offers the processor at each look:
// on a busy machine the thread it waits for may need it.
template <class Ready>
bool spinFor(std::chrono::microseconds limit, const Ready& ready) {
    constexpr std::chrono::microseconds kOnTheSpot{10};
    const auto start = std::chrono::steady_clock::now();
    while (!ready()) {
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= limit) {
            return false;
        }
        if (waited >= kOnTheSpot) {
            std::this_thread::yield();
            continue;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#else
        std::this_thread::yield();
#endif
    }
    return true;
}

}  // namespace tandiq
