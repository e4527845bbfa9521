#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "core/services/speech_to_text/speech_worker.h"

namespace tandiq::test {

// Starts a speech worker and keeps its replies, which arrive on the worker's
// thread, for a test to wait on (with a time-out, never a fixed sleep).
class SpeechWorkerHarness {
public:
    explicit SpeechWorkerHarness(SpeechJob job);
    ~SpeechWorkerHarness();

    // Waits until `condition` holds for the replies so far.
    bool waitFor(const std::function<bool(const std::vector<SpeechReply>&)>& condition,
                 std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Waits for Ready and answers its port (null when the worker failed).
    SpeechRequestPort ready();
    // Waits until `count` replies of kind T have arrived.
    template <class T>
    bool waitForCount(size_t count) {
        return waitFor([count](const std::vector<SpeechReply>& replies) {
            return countOf<T>(replies) >= count;
        });
    }
    // Sends every chunk, then waits for all their Fed replies.
    void feed(const std::vector<QByteArray>& chunks);
    void flush();
    void stop();

    template <class T>
    static size_t countOf(const std::vector<SpeechReply>& replies) {
        size_t count = 0;
        for (const SpeechReply& reply : replies) {
            count += std::holds_alternative<T>(reply) ? 1 : 0;
        }
        return count;
    }
    template <class T>
    std::vector<T> all() {
        std::lock_guard lock(mutex_);
        std::vector<T> result;
        for (const SpeechReply& reply : replies_) {
            if (const T* value = std::get_if<T>(&reply)) {
                result.push_back(*value);
            }
        }
        return result;
    }
    std::vector<SpeechReply> replies() {
        std::lock_guard lock(mutex_);
        return replies_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<SpeechReply> replies_;
    SpeechRequestPort port_;
    bool stopped_ = false;
};

}  // namespace tandiq::test
