/*
 * Walks the text one sequence at a time: the lead byte sets the length and the range of the second
 * byte, any later bytes must be 80 to BF, and the first violation ends the walk.
 */
#include "engine/channel/utf8.h"

#include <cstdint>

namespace tandiq::channel {

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        // The allowed range of the second byte narrows for E0, ED, F0 and F4 so that overlong
        // forms, surrogates and code points above U+10FFFF are refused.
        std::uint8_t secondMin = 0x80;
        std::uint8_t secondMax = 0xBF;
        // C0 and C1 could only begin overlong forms, 80 to BF are continuation bytes and F5
        // upwards lies beyond U+10FFFF, so none of them may lead.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) {
                secondMin = 0xA0;
            } else if (lead == 0xED) {
                secondMax = 0x9F;
            }
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) {
                secondMin = 0x90;
            } else if (lead == 0xF4) {
                secondMax = 0x8F;
            }
        } else {
            return false;
        }
        // Keeps the reads below inside the text. E2 82 at the end has two bytes left where three
        // are needed, so it is refused.
        if (size - i < length) {
            return false;
        }
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        if (second < secondMin || second > secondMax) {
            return false;
        }
        for (std::size_t k = 2; k < length; ++k) {
            const auto continuation = static_cast<std::uint8_t>(text[i + k]);
            if (continuation < 0x80 || continuation > 0xBF) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

}  // namespace tandiq::channel
