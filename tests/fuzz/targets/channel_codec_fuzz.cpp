// libFuzzer entry: every input must decode or fail with CodecError, and what decodes must
// encode again to bytes that decode to the same encoding.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_message_codec.h"
#include "engine/channel/standard_method_codec.h"

namespace {

using tandiq::channel::CodecError;
using tandiq::channel::StandardMessageCodec;
using tandiq::channel::StandardMethodCodec;

template <typename Decode, typename Encode>
void checkRoundTrip(std::span<const std::uint8_t> input, Decode decode, Encode encode) {
    std::optional<decltype(decode(input))> decoded;
    try {
        decoded.emplace(decode(input));
    } catch (const CodecError&) {
        return;
    }
    // Outside the try: what decoded must encode again, without any error.
    const auto again = encode(*decoded);
    if (encode(decode(again)) != again) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    const auto& messages = StandardMessageCodec::instance();
    const auto& methods = StandardMethodCodec::instance();
    checkRoundTrip(
        input, [&](auto bytes) { return messages.decodeMessage(bytes); },
        [&](const auto& value) { return messages.encodeMessage(value); });
    checkRoundTrip(
        input, [&](auto bytes) { return methods.decodeMethodCall(bytes); },
        [&](const auto& call) { return methods.encodeMethodCall(call); });
    checkRoundTrip(
        input, [&](auto bytes) { return methods.decodeResponse(bytes); },
        [&](const auto& response) { return methods.encodeResponse(response); });
    return 0;
}
