#pragma once

#include <QString>
#include <optional>

#include <nlohmann/json.hpp>

namespace tandiq {

// How readily the candidate's own voice is recognised by its voiceprint.
enum class MatchSensitivity { low, medium, high };

struct MatchThresholds {
    // At or above: the candidate.
    double youThreshold;
    // Below: the interviewer; between the two: unclear.
    double unclearThreshold;
};

MatchThresholds thresholdsOf(MatchSensitivity sensitivity);
// "low", "medium", "high".
QString nameOf(MatchSensitivity sensitivity);
// "MatchSensitivity." and the name.
QString toString(MatchSensitivity sensitivity);
// The value of that name; `medium` for anything else (another name, another
// case, a missing value, a value that is not text).
MatchSensitivity parseMatchSensitivity(const nlohmann::ordered_json& value);

// The candidate's listening choices on this device; immutable.
struct ListeningSettings {
    bool denoise = true;
    bool cloud = false;
    MatchSensitivity sensitivity = MatchSensitivity::medium;
    // Stored and read back; no change through copyWith touches it.
    bool cloudNoticeSeen = false;

    ListeningSettings copyWith(std::optional<bool> cloud = std::nullopt,
                               std::optional<bool> denoise = std::nullopt,
                               std::optional<MatchSensitivity> sensitivity = std::nullopt) const;

    bool operator==(const ListeningSettings&) const = default;
};

// The settings every failed read gives.
inline constexpr ListeningSettings kDefaultListeningSettings{};

// The stored document: {"denoise","cloud","speakerSensitivity","cloudNoticeSeen"}
// in this order, compact.
QString encodeListeningSettings(const ListeningSettings& settings);
// The settings of a stored document; the defaults for a document that is not
// a JSON object or whose flags are not true, false or missing.
ListeningSettings decodeListeningSettings(const QString& content);

}  // namespace tandiq
