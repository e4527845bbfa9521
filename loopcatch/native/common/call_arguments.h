#pragma once

#include <string>

#include "engine/channel/encodable_value.h"

namespace loopcatch {

// The arguments the plug-in reads from a call: entries of an argument map
// whose key and value are both strings. Anything else leaves them empty.
struct CallArguments {
    std::string source;
    std::string text;

    static CallArguments Scan(const tandiq::channel::EncodableValue& arguments);

    // Exactly "mic" (case-sensitive) chooses the microphone; anything else,
    // empty included, chooses system audio.
    bool ChoosesMicrophone() const { return source == "mic"; }
};

}  // namespace loopcatch
