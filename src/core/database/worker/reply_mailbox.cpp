#include "core/database/worker/reply_mailbox.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <chrono>

#include "core/database/worker/spin_wait.h"
#include "core/database/worker/worker_reply.h"

namespace tandiq {

namespace {

const QEvent::Type kRepliesReady = static_cast<QEvent::Type>(QEvent::registerEventType());

// Long enough for a read or a write that needs no wait for the disk; a job
// that takes longer costs this much processor time, once each time the event
// loop would sleep, and is then woken for as usual.
constexpr std::chrono::microseconds kWatchForReply{50};

}  // namespace

ReplyMailbox::ReplyMailbox() {
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { watchForReply(); });
    }
}

ReplyMailbox::~ReplyMailbox() = default;

void ReplyMailbox::post(std::shared_ptr<ReplyBase> reply) {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(reply));
    hasReady_.store(true, std::memory_order_release);
    if (!eventPosted_) {
        postEvent();
    }
}

// Called with the lock held.
void ReplyMailbox::postEvent() {
    eventPosted_ = true;
    QCoreApplication::postEvent(this, new QEvent(kRepliesReady));
}

void ReplyMailbox::customEvent(QEvent* event) {
    if (event->type() != kRepliesReady) {
        return;
    }
    std::shared_ptr<ReplyBase> reply;
    {
        std::lock_guard lock(mutex_);
        eventPosted_ = false;
        if (ready_.empty()) {
            return;
        }
        reply = std::move(ready_.front());
        ready_.pop_front();
        hasReady_.store(!ready_.empty(), std::memory_order_relaxed);
        // The next reply has its own event, so one that the resumed caller waits
        // for in a nested event loop still reaches it.
        if (!ready_.empty()) {
            postEvent();
        }
    }
    --awaited_;
    reply->complete();
}

void ReplyMailbox::watchForReply() {
    if (awaited_ > 0) {
        spinFor(kWatchForReply, [this] { return hasReady_.load(std::memory_order_acquire); });
    }
}

}  // namespace tandiq
