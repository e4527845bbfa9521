#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include "core/async/clock.h"

namespace tandiq {

// The samples (32-bit floats at 16 kHz, mono) as a 16-bit PCM WAV file: each
// sample limited to -1..1, times 32767, rounded half away from zero (a sample
// that is not a number is written as silence).
QByteArray wavBytes(const std::vector<float>& samples);

// The breaker in front of the cloud transcription of one stream: a request
// gets 8 seconds; after a failure no request goes out for 60 seconds, so the
// stream falls back to on-device recognition without waiting on a failing
// network.
class CloudGate : public std::enable_shared_from_this<CloudGate> {
public:
    // The cloud transcription: WAV bytes and a prompt to the transcript.
    using Transcribe = std::function<QCoro::Task<QString>(QByteArray, QString)>;

    static constexpr std::chrono::seconds kTimeout{8};
    static constexpr std::chrono::seconds kBackOff{60};

    CloudGate(Transcribe transcribe, std::shared_ptr<Clock> clock,
              std::shared_ptr<Sleeper> sleeper);

    // The transcript, or none when the gate is closed or the request failed
    // or timed out (which closes the gate). Never fails itself.
    QCoro::Task<std::optional<QString>> transcribe(std::vector<float> samples, QString prompt);

    Clock::TimePoint blockedUntil() const { return blockedUntil_; }

private:
    Transcribe transcribe_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<Sleeper> sleeper_;
    Clock::TimePoint blockedUntil_{};  // the Unix epoch: the first request passes
};

}  // namespace tandiq
