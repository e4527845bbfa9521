#pragma once

#include <string_view>

namespace tandiq::channel {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view text);

}  // namespace tandiq::channel
