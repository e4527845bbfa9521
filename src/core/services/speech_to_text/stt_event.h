#pragma once

#include <QString>
#include <optional>
#include <variant>

namespace tandiq {

// Where a transcription stream's audio comes from; it chooses the default
// speaker label and whether hotwords, denoising and the cloud pass are used.
enum class SttSource { mic, system, file, room };

// Who spoke a segment.
enum class SpeakerLabel { you, interviewer, unknown };

QString toString(SttSource source);      // "SttSource.mic"
QString toString(SpeakerLabel speaker);  // "SpeakerLabel.you"

// The worker is running and audio is being fed to it.
struct SttReady {
    bool operator==(const SttReady&) const = default;
};

// One recognised speech segment; times in seconds from the stream's start.
struct SttUtterance {
    QString text;
    double start = 0;
    double end = 0;
    std::optional<SpeakerLabel> speaker;
    bool operator==(const SttUtterance&) const = default;
};

// Every segment of the audio fed before the flush request has been emitted.
struct SttFlushed {
    bool operator==(const SttFlushed&) const = default;
};

// The cloud pass failed and no recognition on the device follows for it.
// This service always falls back to the device, so its streams never carry
// it; listeners handle it for other implementations.
struct SttCloudUnavailable {
    bool operator==(const SttCloudUnavailable&) const = default;
};

using SttEvent = std::variant<SttReady, SttUtterance, SttFlushed, SttCloudUnavailable>;

}  // namespace tandiq
