#include "engine/host/event_loop_messenger.h"

#include <QMetaObject>
#include <QThread>
#include <QtGlobal>

#include <exception>
#include <functional>
#include <mutex>
#include <utility>

#include "engine/channel/reply_once.h"

namespace tandiq::host {

// Posts work to the messenger's thread from any thread. Shared with the replies handed out,
// which may outlive the messenger: once it is gone, posting does nothing.
class EventLoopMessenger::Poster {
public:
    explicit Poster(QObject* context) : context_(context) {}

    void post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (context_ != nullptr) {
            QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
        }
    }

    void detach() {
        std::lock_guard lock(mutex_);
        context_ = nullptr;
    }

private:
    std::mutex mutex_;
    QObject* context_;
};

EventLoopMessenger::EventLoopMessenger() : poster_(std::make_shared<Poster>(&context_)) {}

EventLoopMessenger::~EventLoopMessenger() {
    // After this no thread can post; what is already posted goes with the context object.
    poster_->detach();
}

void EventLoopMessenger::send(const std::string& channel, std::vector<std::uint8_t> message,
                              channel::BinaryReply reply) {
    poster_->post([this, envelope = Envelope{channel, std::move(message), std::move(reply)}]() {
        enqueue(envelope);
    });
}

void EventLoopMessenger::setMessageHandler(const std::string& channel,
                                           channel::BinaryMessageHandler handler) {
    Q_ASSERT(QThread::currentThread() == context_.thread());
    if (handler) {
        handlers_[channel] = std::make_shared<channel::BinaryMessageHandler>(std::move(handler));
    } else {
        handlers_.erase(channel);
    }
}

void EventLoopMessenger::enqueue(Envelope envelope) {
    pending_.push_back(std::move(envelope));
    deliverNext();
}

void EventLoopMessenger::deliverNext() {
    // A handler that spins a nested event loop lets later messages arrive here: they wait
    // until it has returned.
    if (delivering_ || pending_.empty()) {
        return;
    }
    Envelope envelope = std::move(pending_.front());
    pending_.pop_front();
    delivering_ = true;
    deliver(std::move(envelope));
    delivering_ = false;
    if (!pending_.empty()) {
        poster_->post([this]() { deliverNext(); });
    }
}

void EventLoopMessenger::deliver(Envelope envelope) {
    channel::BinaryReply toSender;
    if (envelope.reply) {
        toSender = [poster = std::weak_ptr<Poster>(poster_),
                    reply = std::move(envelope.reply)](std::vector<std::uint8_t> bytes) {
            if (auto alive = poster.lock()) {
                alive->post([reply, bytes = std::move(bytes)]() { reply(bytes); });
            }
        };
    }
    channel::BinaryReply reply = channel::makeReplyOnce(std::move(toSender));
    auto found = handlers_.find(envelope.channel);
    if (found == handlers_.end()) {
        reply({});
        return;
    }
    // The handler may replace or remove itself while it runs; this copy keeps it alive.
    std::shared_ptr<channel::BinaryMessageHandler> handler = found->second;
    try {
        (*handler)(std::move(envelope.message), std::move(reply));
    } catch (const std::exception& error) {
        qWarning("The handler of channel \"%s\" threw: %s", envelope.channel.c_str(), error.what());
    } catch (...) {
        qWarning("The handler of channel \"%s\" threw a non-standard exception",
                 envelope.channel.c_str());
    }
}

}  // namespace tandiq::host
