#pragma once

#include <QObject>
#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace tandiq {

class ReplyBase;

// Carries the replies of one worker to the event loop of the thread that made
// the mailbox. The worker drops each finished reply in; posted events hand them
// out there one at a time, in the order they came. The worker posts an event
// only when none is on its way already; the rest follow from the event loop.
//
// While a reply is awaited, the event loop, before it would sleep, watches a
// little while for it: a short job is done sooner than a sleeping thread wakes.
class ReplyMailbox final : public QObject {
public:
    ReplyMailbox();
    ~ReplyMailbox() override;

    // Event loop: a job whose reply comes through here was sent.
    void expect() { ++awaited_; }
    // Worker: the reply is complete; it resumes its caller on the event loop.
    void post(std::shared_ptr<ReplyBase> reply);

protected:
    void customEvent(QEvent* event) override;

private:
    void postEvent();
    void watchForReply();

    std::mutex mutex_;
    std::deque<std::shared_ptr<ReplyBase>> ready_;
    bool eventPosted_ = false;
    std::atomic<bool> hasReady_{false};
    int awaited_ = 0;  // replies expected and not yet handed out (event loop only)
};

}  // namespace tandiq
