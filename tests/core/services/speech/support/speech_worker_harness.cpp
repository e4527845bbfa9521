/*
 * Lets a test wait for replies that a worker posts from its own thread. The constructor's callback
 * appends to replies_ under the mutex and wakes the waiter, and waitFor() tests its condition
 * under the same mutex. ready() must have returned a port before feed() or flush() is called,
 * since both use port_ unchecked.
 */
#include "speech_worker_harness.h"

namespace tandiq::test {

SpeechWorkerHarness::SpeechWorkerHarness(SpeechJob job) {
    startSpeechWorker(std::move(job), [this](SpeechReply reply) {
        {
            std::lock_guard lock(mutex_);
            replies_.push_back(std::move(reply));
        }
        changed_.notify_all();
    });
}

SpeechWorkerHarness::~SpeechWorkerHarness() {
    // The worker writes into this object: it must have ended first.
    if (!stopped_) {
        stop();
    }
}

bool SpeechWorkerHarness::waitFor(
    const std::function<bool(const std::vector<SpeechReply>&)>& condition,
    std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return condition(replies_); });
}

SpeechRequestPort SpeechWorkerHarness::ready() {
    waitFor([](const std::vector<SpeechReply>& replies) {
        // Failed ends the wait too, so a failed start does not cost the full time-out.
        return countOf<speech_reply::Ready>(replies) + countOf<speech_reply::Failed>(replies) > 0;
    });
    for (const SpeechReply& reply : replies()) {
        if (const auto* ready = std::get_if<speech_reply::Ready>(&reply)) {
            port_ = ready->port;
        }
    }
    return port_;
}

void SpeechWorkerHarness::feed(const std::vector<QByteArray>& chunks) {
    // Replies pile up over the whole run: after 10 earlier answers, feeding 5 chunks waits for 15.
    const size_t before = countOf<speech_reply::Fed>(replies());
    for (const QByteArray& chunk : chunks) {
        port_->post(speech_request::AudioChunk{chunk});
    }
    waitForCount<speech_reply::Fed>(before + chunks.size());
}

void SpeechWorkerHarness::flush() {
    const size_t before = countOf<speech_reply::Flushed>(replies());
    port_->post(speech_request::Flush{});
    waitForCount<speech_reply::Flushed>(before + 1);
}

void SpeechWorkerHarness::stop() {
    // Set first, so that the destructor does not stop the worker again.
    stopped_ = true;
    if (!port_ && !ready()) {
        // A failed start: the worker has ended after its error.
        waitForCount<speech_reply::Failed>(1);
        return;
    }
    port_->post(speech_request::Stop{});
    waitForCount<speech_reply::Bye>(1);
}

}  // namespace tandiq::test
