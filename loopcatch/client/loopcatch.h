#pragma once

#include <memory>
#include <string>

#include <QCoroTask>
#include <QString>

#include "core/async/clock.h"
#include "core/async/stream.h"
#include "core/audio/pcm_chunk.h"
#include "engine/channel/binary_messenger.h"
#include "engine/channel/encodable_value.h"

namespace loopcatch {

// The application's side of the "loopcatch" channel. Stateless: every
// instance sends over the same channel, so any number may exist. Error replies
// throw PlatformException; a missing plug-in throws MissingPluginException.
class Loopcatch {
public:
    static constexpr char kChannelName[] = "loopcatch";
    static constexpr char kLoopbackSource[] = "loopback";
    static constexpr char kMicSource[] = "mic";
    static constexpr std::chrono::milliseconds kPollPeriod{100};

    Loopcatch(std::shared_ptr<tandiq::channel::BinaryMessenger> messenger,
              std::shared_ptr<tandiq::Sleeper> sleeper);

    // A cold single-subscription stream of the source's non-empty chunks:
    // "start" when listened to, then a "read" 100 ms after the previous one was
    // answered. Pausing the subscription stops the polling until it resumes. A
    // failed start ends it with the error (no "stop"); a failed read sends
    // "stop", then ends it with the error; cancelling sends "stop" and its
    // cancel() finishes once "stop" was answered.
    tandiq::Stream<tandiq::PcmChunk> stream(QString source = kLoopbackSource) const;

    QCoro::Task<> start(QString source) const;
    // An empty chunk when the reply is null.
    QCoro::Task<tandiq::PcmChunk> read(QString source) const;
    QCoro::Task<> stop(QString source) const;

    // Finishes when the speech has ended: asks "isSpeaking" every 100 ms until
    // the answer is no longer true.
    QCoro::Task<> speak(QString text) const;
    QCoro::Task<> stopSpeaking() const;

    // One call on the channel, answering the reply's value.
    QCoro::Task<tandiq::channel::EncodableValue> invoke(
        std::string method, tandiq::channel::EncodableValue arguments) const;

    const std::shared_ptr<tandiq::Sleeper>& sleeper() const { return sleeper_; }

private:
    QCoro::Task<> callWithSource(std::string method, QString source) const;

    std::shared_ptr<tandiq::channel::BinaryMessenger> messenger_;
    std::shared_ptr<tandiq::Sleeper> sleeper_;
};

}  // namespace loopcatch
