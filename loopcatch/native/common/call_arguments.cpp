/*
 * Picks the string arguments the plug-in knows out of a decoded call, passing over unknown names.
 */
#include "loopcatch/native/common/call_arguments.h"

#include <variant>

namespace loopcatch {

CallArguments CallArguments::Scan(const tandiq::channel::EncodableValue& arguments) {
    CallArguments scanned;
    const auto* map = std::get_if<tandiq::channel::EncodableMap>(&arguments);
    if (map == nullptr) {
        return scanned;
    }
    for (const auto& [key, value] : *map) {
        const auto* name = std::get_if<std::string>(&key);
        const auto* text = std::get_if<std::string>(&value);
        // One unusable entry does not spoil the rest: a "source" of 5 beside a "text" of "hi"
        // still yields the text.
        if (name == nullptr || text == nullptr) {
            continue;
        }
        if (*name == "source") {
            scanned.source = *text;
        } else if (*name == "text") {
            scanned.text = *text;
        }
    }
    return scanned;
}

}  // namespace loopcatch
