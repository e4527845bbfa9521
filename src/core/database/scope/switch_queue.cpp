#include "core/database/scope/switch_queue.h"

#include "core/async/event_loop.h"

namespace tandiq {

bool SwitchQueue::Awaiter::await_ready() noexcept {
    if (queue->busy_) {
        return false;
    }
    queue->busy_ = true;
    return true;
}

SwitchQueue::Turn SwitchQueue::Awaiter::await_resume() noexcept {
    return Turn(queue);
}

SwitchQueue::Turn::~Turn() {
    if (queue_ != nullptr) {
        queue_->release();
    }
}

void SwitchQueue::release() {
    if (waiters_.empty()) {
        busy_ = false;
        return;
    }
    // The queue stays busy: the turn passes straight to the next waiter, which
    // resumes from the event loop rather than inside the finishing switch.
    const std::coroutine_handle<> next = waiters_.front();
    waiters_.pop_front();
    postToEventLoop([next] { next.resume(); });
}

}  // namespace tandiq
