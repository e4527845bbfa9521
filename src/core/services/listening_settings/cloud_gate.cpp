/*
 * Encodes samples as WAV and races their cloud transcription against a time-out. transcribe()
 * starts both coroutines on one Race and waits until either completes it. It then returns the
 * transcript or moves blockedUntil_ forward, which turns later calls away without a request. The
 * Race is shared because the loser can finish after transcribe() has returned.
 */
#include "core/services/listening_settings/cloud_gate.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>

#include "core/async/shared_completion.h"

namespace tandiq {
namespace {

void appendLe32(QByteArray& out, quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Which of the request and the time-out came first.
struct Race {
    SharedCompletion decided;
    std::optional<QString> transcript;  // set when the request won with a text
};

QCoro::Task<> request(CloudGate::Transcribe transcribe, QByteArray wav, QString prompt,
                      std::shared_ptr<Race> race) {
    try {
        QString text = co_await transcribe(std::move(wav), std::move(prompt));
        // A text arriving after the time-out is dropped, so the decided outcome cannot change.
        if (!race->decided.isCompleted()) {
            race->transcript = std::move(text);
        }
    } catch (...) {
        // A failed request closes the gate like a time-out.
    }
    race->decided.complete();
}

QCoro::Task<> timeOut(std::shared_ptr<Sleeper> sleeper, std::shared_ptr<Race> race) {
    co_await sleeper->sleep(CloudGate::kTimeout);
    // The loser of the race completes it too, so a second completion must be harmless.
    race->decided.complete();
}

}  // namespace

QByteArray wavBytes(const std::vector<float>& samples) {
    // Two bytes per sample: one second, 16000 samples, gives 32000 bytes.
    const auto dataSize = static_cast<quint32>(samples.size() * 2);
    QByteArray out;
    out.reserve(44 + static_cast<qsizetype>(dataSize));
    out.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36.
    appendLe32(out, 36 + dataSize);
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    appendLe32(out, 16);
    appendLe16(out, 1);  // PCM
    appendLe16(out, 1);  // one channel
    appendLe32(out, 16000);
    // Bytes per second: 16000 samples of 2 bytes.
    appendLe32(out, 32000);
    appendLe16(out, 2);
    appendLe16(out, 16);
    out.append("data", 4);
    appendLe32(out, dataSize);
    for (const float sample : samples) {
        // NaN is handled first because clamp would let it through, and converting it to an integer
        // is undefined. A sample of 0.5 becomes 16383.5, stored as 16384.
        const double limited = std::isnan(sample) ? 0.0 : std::clamp<double>(sample, -1.0, 1.0);
        const auto value = static_cast<qint16>(std::round(limited * 32767.0));
        appendLe16(out, static_cast<quint16>(value));
    }
    return out;
}

CloudGate::CloudGate(Transcribe transcribe, std::shared_ptr<Clock> clock,
                     std::shared_ptr<Sleeper> sleeper)
    : transcribe_(std::move(transcribe)), clock_(std::move(clock)), sleeper_(std::move(sleeper)) {}

QCoro::Task<std::optional<QString>> CloudGate::transcribe(std::vector<float> samples,
                                                          QString prompt) {
    // Keeps the gate alive across the wait.
    auto self = shared_from_this();
    // A call at exactly blockedUntil_ is still turned away.
    if (!(self->clock_->now() > self->blockedUntil_)) {
        co_return std::nullopt;
    }
    auto race = std::make_shared<Race>();
    // Neither task is awaited by anyone but the race: a request that timed
    // out runs on and its late answer is ignored.
    request(self->transcribe_, wavBytes(samples), prompt, race);
    // A QCoro task runs from the moment it is called, so a request that never suspends has already
    // decided the race and needs no timer.
    if (!race->decided.isCompleted()) {
        timeOut(self->sleeper_, race);
    }
    co_await race->decided.wait();
    if (race->transcript) {
        co_return race->transcript;
    }
    // Counted from the end of the wait: a request timing out after 8 seconds closes the gate until
    // about second 68.
    self->blockedUntil_ = self->clock_->now() + kBackOff;
    co_return std::nullopt;
}

}  // namespace tandiq
