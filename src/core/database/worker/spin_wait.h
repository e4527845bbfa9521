#pragma once

#include <chrono>
#include <thread>

namespace tandiq {

// Watches `ready` for at most `limit` without giving up the processor; gives
// whether it came true. Waking a sleeping thread costs tens of microseconds on
// a busy or virtual machine, more than a short database job takes, so each side
// of a worker watches a little while for the other's next message before it sleeps.
template <class Ready>
bool spinFor(std::chrono::microseconds limit, const Ready& ready) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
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
