#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

// GCC 12 wrongly sees a moved std::variant holding a QByteArray as
// uninitialised in here once these are inlined into a caller.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace tandiq {

// One direction of a worker's message channel: any thread posts, the worker
// takes in arrival order. Messages are moved in and out, never shared.
template <class T>
class MessageQueue {
public:
    void post(T message) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) {
                return;
            }
            messages_.push_back(std::move(message));
        }
        ready_.notify_one();
    }

    // Waits for the next message; none once closed and drained.
    std::optional<T> take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !messages_.empty() || closed_; });
        if (messages_.empty()) {
            return std::nullopt;
        }
        std::optional<T> message(std::in_place, std::move(messages_.front()));
        messages_.pop_front();
        return message;
    }

    // The next message if one is waiting; never waits.
    std::optional<T> poll() {
        std::lock_guard lock(mutex_);
        if (messages_.empty()) {
            return std::nullopt;
        }
        std::optional<T> message(std::in_place, std::move(messages_.front()));
        messages_.pop_front();
        return message;
    }

    // Later posts are dropped; take() answers what is left, then none.
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> messages_;
    bool closed_ = false;
};

}  // namespace tandiq

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
