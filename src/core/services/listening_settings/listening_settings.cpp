/*
 * Converts listening settings to and from their stored JSON, and sensitivities to names and
 * thresholds. The three flags are decoded together: one of a wrong type discards the whole
 * document for the defaults. An unknown sensitivity only falls back to medium and leaves the flags
 * as read.
 */
#include "core/services/listening_settings/listening_settings.h"

namespace tandiq {
namespace {

using nlohmann::ordered_json;

// A flag of the document: its value, the fallback when missing, none when it
// has another type.
std::optional<bool> flag(const ordered_json& document, const char* key, bool missing) {
    const auto found = document.find(key);
    // An explicit null counts as missing, not as a wrong type.
    if (found == document.end() || found->is_null()) {
        return missing;
    }
    if (!found->is_boolean()) {
        return std::nullopt;
    }
    return found->get<bool>();
}

}  // namespace

MatchThresholds thresholdsOf(MatchSensitivity sensitivity) {
    switch (sensitivity) {
        case MatchSensitivity::low:
            return {0.68, 0.50};
        case MatchSensitivity::high:
            return {0.52, 0.40};
        case MatchSensitivity::medium:
            break;
    }
    // Serves medium and also a value outside the enumerators.
    return {0.60, 0.45};
}

QString nameOf(MatchSensitivity sensitivity) {
    switch (sensitivity) {
        case MatchSensitivity::low:
            return QStringLiteral("low");
        case MatchSensitivity::high:
            return QStringLiteral("high");
        case MatchSensitivity::medium:
            break;
    }
    return QStringLiteral("medium");
}

QString toString(MatchSensitivity sensitivity) {
    return QStringLiteral("MatchSensitivity.") + nameOf(sensitivity);
}

MatchSensitivity parseMatchSensitivity(const ordered_json& value) {
    if (value.is_string()) {
        for (MatchSensitivity candidate :
             {MatchSensitivity::low, MatchSensitivity::medium, MatchSensitivity::high}) {
            // Compares with nameOf(), so reading and writing share one spelling of each name.
            if (value.get_ref<const std::string&>() == nameOf(candidate).toStdString()) {
                return candidate;
            }
        }
    }
    return MatchSensitivity::medium;
}

ListeningSettings ListeningSettings::copyWith(
    std::optional<bool> cloudValue, std::optional<bool> denoiseValue,
    std::optional<MatchSensitivity> sensitivityValue) const {
    // Starting from a full copy carries cloudNoticeSeen over, which has no parameter. An argument
    // holding false is a value and is applied; only an empty one keeps the current setting.
    ListeningSettings copy = *this;
    copy.cloud = cloudValue.value_or(cloud);
    copy.denoise = denoiseValue.value_or(denoise);
    copy.sensitivity = sensitivityValue.value_or(sensitivity);
    return copy;
}

QString encodeListeningSettings(const ListeningSettings& settings) {
    ordered_json document = ordered_json::object();
    // ordered_json keeps insertion order, so the order of these lines is the order in the stored
    // text.
    document["denoise"] = settings.denoise;
    document["cloud"] = settings.cloud;
    document["speakerSensitivity"] = nameOf(settings.sensitivity).toStdString();
    document["cloudNoticeSeen"] = settings.cloudNoticeSeen;
    return QString::fromStdString(document.dump());
}

ListeningSettings decodeListeningSettings(const QString& content) {
    const QByteArray utf8 = content.toUtf8();
    // With exceptions off, malformed text gives a discarded value, which is not an object, so the
    // check below covers it too.
    const ordered_json document = ordered_json::parse(
        utf8.constData(), utf8.constData() + utf8.size(), nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        return kDefaultListeningSettings;
    }
    // These fallbacks repeat the member defaults of ListeningSettings and have to change with
    // them. A document with only cloud set to true reads as denoise on, cloud on, medium, notice
    // not seen.
    const std::optional<bool> denoise = flag(document, "denoise", true);
    const std::optional<bool> cloud = flag(document, "cloud", false);
    const std::optional<bool> noticeSeen = flag(document, "cloudNoticeSeen", false);
    // Tests whether each flag could be read, not whether it is true.
    if (!denoise || !cloud || !noticeSeen) {
        return kDefaultListeningSettings;
    }
    const auto sensitivity = document.find("speakerSensitivity");
    // Filled by position: the order must follow the struct's members, and swapped flags would
    // still compile.
    return ListeningSettings{*denoise, *cloud,
                             sensitivity == document.end() ? MatchSensitivity::medium
                                                           : parseMatchSensitivity(*sensitivity),
                             *noticeSeen};
}

}  // namespace tandiq
