// The AI-JSON readers against arbitrary reply text: a reply either gives an
// object or a FormatException, and no other error escapes.
#include <cstddef>
#include <cstdint>

#include "core/ai/ai_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString reply =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const tandiq::AiJson object = tandiq::aiObject(reply);
        for (const auto& [key, value] : object.items()) {
            (void)tandiq::aiString(value);
            (void)tandiq::aiStrings(value);
            (void)tandiq::aiNumber(value);
            (void)tandiq::aiMember(object, key);
        }
    } catch (const tandiq::FormatException&) {
        // The one error an unreadable reply may give.
    }
    (void)tandiq::decodeStrings(reply);
    return 0;
}
