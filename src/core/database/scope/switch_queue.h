#pragma once

#include <coroutine>
#include <deque>

namespace tandiq {

// Lets one account switch run at a time: a switch that arrives while another
// runs waits behind it, in arrival order. Event-loop thread only.
class SwitchQueue {
public:
    class Turn;

    struct Awaiter {
        SwitchQueue* queue;
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter) { queue->waiters_.push_back(waiter); }
        Turn await_resume() noexcept;
    };

    // Held while a switch runs; the next switch starts when it is dropped.
    class Turn {
    public:
        explicit Turn(SwitchQueue* queue) : queue_(queue) {}
        Turn(Turn&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
        Turn& operator=(Turn&&) = delete;
        ~Turn();

    private:
        SwitchQueue* queue_;
    };

    // co_await queue.acquire() gives the Turn.
    Awaiter acquire() { return Awaiter{this}; }
    bool busy() const { return busy_; }

private:
    void release();

    bool busy_ = false;
    std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace tandiq
