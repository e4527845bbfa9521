// The profile-document parsers against arbitrary stored text: only format
// errors, and whatever reads back is written again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/services/listening_settings/listening_settings.h"
#include "core/skills/skills.h"
#include "core/stories/stories.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Undecodable bytes become replacement characters here, so the parsers below get valid Unicode
    // for any input.
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const std::vector<tandiq::Skill> skills = tandiq::parseSkills(text);
        // The parsed values are compared, not the text: the input may be spaced or ordered unlike
        // what encodeSkills writes and still be the same list.
        if (tandiq::parseSkills(tandiq::encodeSkills(skills)) != skills) {
            std::abort();
        }
        (void)tandiq::describeSkills(skills);
    } catch (const tandiq::FormatException&) {
    }
    // A try block of its own, so text refused as skills still reaches the story parser.
    try {
        const std::vector<tandiq::Story> stories = tandiq::decodeStories(text);
        if (tandiq::decodeStories(tandiq::encodeStories(stories)) != stories) {
            std::abort();
        }
        (void)tandiq::describeStories(stories);
    } catch (const tandiq::FormatException&) {
    }
    const std::optional<int> years = tandiq::parseExperienceYears(text);
    // No value is a valid answer. A value must lie in 0 to 60 with both ends allowed: 60 passes,
    // 61 aborts.
    if (years && (*years < 0 || *years > 60)) {
        std::abort();
    }
    // Outside any try block: these settings must decode from every text, as an exception here
    // would leave the entry point.
    const tandiq::ListeningSettings settings = tandiq::decodeListeningSettings(text);
    if (tandiq::decodeListeningSettings(tandiq::encodeListeningSettings(settings)) != settings) {
        std::abort();
    }
    return 0;
}
