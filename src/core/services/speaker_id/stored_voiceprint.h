#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/services/speaker_id/voiceprint_math.h"

namespace tandiq {

// A voiceprint as kept in the secret store.
struct StoredVoiceprint {
    Embedding embedding;
    QDateTime createdAt;  // local time
    QString model;

    // The JSON document {"v":1,"model":…,"createdAt":…,"embedding":…} in that
    // order; createdAt in local time without zone, with milliseconds; the
    // embedding as base64 of little-endian 32-bit floats.
    QString encode() const;
    // None for anything that is not such a document ("v" is not read).
    static std::optional<StoredVoiceprint> decode(const QString& text);

    bool operator==(const StoredVoiceprint&) const = default;
};

}  // namespace tandiq
