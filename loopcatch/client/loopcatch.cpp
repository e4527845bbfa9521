/*
 * Each operation is one method call on the channel, and invoke() does the exchange for all of
 * them: it sends, waits for the callback, then returns the value or throws. The other methods
 * build arguments and interpret the reply. stream() hands a copy of this client, sharing its
 * messenger and sleeper, to a poller that makes the calls once someone listens.
 */
#include "loopcatch/client/loopcatch.h"

#include <optional>

#include "core/async/shared_completion.h"
#include "engine/channel/method_channel.h"
#include "loopcatch/client/capture_poller.h"
#include "loopcatch/client/platform_exception.h"

namespace loopcatch {

using tandiq::channel::EncodableMap;
using tandiq::channel::EncodableValue;
using tandiq::channel::MethodError;
using tandiq::channel::MethodResponse;
using tandiq::channel::MethodSuccess;

namespace {

EncodableValue sourceArgument(const QString& source) {
    return EncodableMap{
        {EncodableValue(std::string("source")), EncodableValue(source.toStdString())}};
}

}  // namespace

Loopcatch::Loopcatch(std::shared_ptr<tandiq::channel::BinaryMessenger> messenger,
                     std::shared_ptr<tandiq::Sleeper> sleeper)
    : messenger_(std::move(messenger)), sleeper_(std::move(sleeper)) {}

QCoro::Task<EncodableValue> Loopcatch::invoke(std::string method, EncodableValue arguments) const {
    // Kept in the coroutine's frame so that the messenger, which the channel takes by reference,
    // survives the wait even if this client is destroyed meanwhile.
    const std::shared_ptr<tandiq::channel::BinaryMessenger> messenger = messenger_;
    // Shared with the callback, which therefore never writes into the coroutine's frame.
    auto response = std::make_shared<std::optional<MethodResponse>>();
    tandiq::SharedCompletion replied;
    tandiq::channel::MethodChannel channel(*messenger, kChannelName);
    channel.invokeMethod(method, std::move(arguments),
                         [response, replied](MethodResponse answer) mutable {
                             *response = std::move(answer);
                             // Must follow the store: the woken coroutine dereferences the
                             // optional without checking it.
                             replied.complete();
                         });
    co_await replied.wait();
    if (const auto* success = std::get_if<MethodSuccess>(&**response)) {
        EncodableValue value = success->value;
        co_return value;
    }
    if (const auto* error = std::get_if<MethodError>(&**response)) {
        throw PlatformException(error->code, error->message);
    }
    throw MissingPluginException(method, kChannelName);
}

QCoro::Task<> Loopcatch::callWithSource(std::string method, QString source) const {
    co_await invoke(std::move(method), sourceArgument(source));
}

QCoro::Task<> Loopcatch::start(QString source) const {
    return callWithSource("start", std::move(source));
}

QCoro::Task<> Loopcatch::stop(QString source) const {
    return callWithSource("stop", std::move(source));
}

QCoro::Task<tandiq::PcmChunk> Loopcatch::read(QString source) const {
    const std::string method = "read";
    const EncodableValue value = co_await invoke(method, sourceArgument(source));
    if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value)) {
        co_return tandiq::PcmChunk(reinterpret_cast<const char*>(bytes->data()),
                                   static_cast<qsizetype>(bytes->size()));
    }
    // Null counts as no audio yet, while any other type that is not a byte list, such as a string,
    // is an error.
    if (value.isNull()) {
        co_return tandiq::PcmChunk();
    }
    throw PlatformException("malformed_reply", "the reply of read is not a byte list");
}

QCoro::Task<> Loopcatch::speak(QString text) const {
    // The loop uses the client again after each wait, when the caller's object may be gone, so it
    // works on a copy.
    const Loopcatch self = *this;
    // Named locals: g++ 12 mishandles temporaries made inside co_await.
    const std::string speakMethod = "speak";
    const std::string isSpeakingMethod = "isSpeaking";
    EncodableValue arguments =
        EncodableMap{{EncodableValue(std::string("text")), EncodableValue(text.toStdString())}};
    co_await self.invoke(speakMethod, std::move(arguments));
    for (;;) {
        const EncodableValue speaking = co_await self.invoke(isSpeakingMethod, EncodableValue());
        const auto* flag = std::get_if<bool>(&speaking);
        // A reply that is not a bool, null included, also ends the wait. With quick replies,
        // speech lasting 250 ms is asked about at roughly 0, 100, 200 and 300 ms, and the call
        // finishes at the last.
        if (flag == nullptr || !*flag) {
            co_return;
        }
        co_await self.sleeper_->sleep(kPollPeriod);
    }
}

QCoro::Task<> Loopcatch::stopSpeaking() const {
    const std::string method = "stopSpeaking";
    co_await invoke(method, EncodableValue());
}

tandiq::Stream<tandiq::PcmChunk> Loopcatch::stream(QString source) const {
    return CapturePoller::open(*this, std::move(source));
}

}  // namespace loopcatch
