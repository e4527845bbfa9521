/*
 * Turns the client's single calls into a stream: listening starts one coroutine that sends
 * "start", then alternates a sleep with a "read" and adds non-empty chunks to the controller.
 * Pause, resume and cancel send nothing themselves; they set flags and complete shared
 * completions, which the coroutine checks between its steps. Once "start" has succeeded, "stop" is
 * sent however the loop ends, and only then does finish() release a waiting cancel().
 */
#include "loopcatch/client/capture_poller.h"

#include "core/async/detach.h"

namespace loopcatch {

CapturePoller::CapturePoller(Loopcatch client, QString source)
    : client_(std::move(client)), source_(std::move(source)) {}

tandiq::Stream<tandiq::PcmChunk> CapturePoller::open(Loopcatch client, QString source) {
    return std::make_shared<CapturePoller>(std::move(client), std::move(source))->events();
}

tandiq::Stream<tandiq::PcmChunk> CapturePoller::events() {
    // The controller sees the poller weakly (the poller holds the controller);
    // the handle given out holds it, so one dropped unlistened frees it. Once
    // listened to, the polling loop and the listener hold it until they end.
    controller_.setOnListen([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->controller_.setOnCancel([self] { return self->cancel(); });
            tandiq::detach(run(self));
        }
    });
    controller_.setOnPause([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->pause();
        }
    });
    controller_.setOnResume([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->resume();
        }
    });
    return tandiq::holdingProducer(controller_.stream(), shared_from_this());
}

void CapturePoller::pause() {
    if (!paused_) {
        paused_ = true;
        // Each pause needs a fresh completion: one already completed by an earlier resume would no
        // longer hold mayGoOn() back.
        resumed_ = tandiq::SharedCompletion();
    }
}

void CapturePoller::resume() {
    paused_ = false;
    resumed_.complete();
}

QCoro::Task<> CapturePoller::cancel() {
    cancelled_ = true;
    // Wakes a loop that is waiting out a pause, so that it can see cancelled_ and send "stop".
    resumed_.complete();
    return ended_.wait();
}

QCoro::Task<bool> CapturePoller::mayGoOn() {
    while (paused_ && !cancelled_) {
        co_await resumed_.wait();
    }
    co_return !cancelled_;
}

void CapturePoller::finish(std::exception_ptr error) {
    ended_.complete();
    if (cancelled_) {
        return;
    }
    if (error) {
        controller_.addError(error);
    }
    controller_.close();
}

QCoro::Task<> CapturePoller::run(std::shared_ptr<CapturePoller> self) {
    try {
        co_await self->client_.start(self->source_);
    } catch (...) {
        self->finish(std::current_exception());
        co_return;
    }
    std::exception_ptr failure;
    try {
        while (co_await self->mayGoOn()) {
            co_await self->client_.sleeper()->sleep(Loopcatch::kPollPeriod);
            // Checked again because the listener may have paused or cancelled during the sleep; no
            // "read" is sent until this passes.
            if (!co_await self->mayGoOn()) {
                break;
            }
            tandiq::PcmChunk chunk = co_await self->client_.read(self->source_);
            if (self->cancelled_) {
                break;
            }
            if (!chunk.isEmpty()) {
                self->controller_.add(std::move(chunk));
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await self->client_.stop(self->source_);
    } catch (...) {
        // The first failure wins: an error from "stop" is reported only if reading had not already
        // failed.
        if (!failure) {
            failure = std::current_exception();
        }
    }
    self->finish(failure);
}

}  // namespace loopcatch
