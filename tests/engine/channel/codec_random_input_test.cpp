// Feeds the decoders random bytes and mutations of valid encodings. Every input must either
// decode or fail with CodecError: no other exception, no crash, no read past the input (the
// sanitizer build checks the last). A decoded value must encode again and decode to the same
// bytes. The seed is fixed so that a failure repeats.
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_message_codec.h"
#include "engine/channel/standard_method_codec.h"
#include "tests/engine/channel/byte_fixtures.h"

namespace tandiq::channel {
namespace {

using testing::Bytes;

constexpr std::uint64_t kSeed = 0x7a6e6469'71000001;

std::vector<Bytes> validEncodings() {
    const auto& messages = StandardMessageCodec::instance();
    const auto& methods = StandardMethodCodec::instance();
    EncodableMap arguments{{"source", "mic"}, {"text", "Tell me about yourself."}};
    return {
        messages.encodeMessage(EncodableValue(EncodableList{
            1, std::int64_t{-9}, 2.5, "\xc3\xa9t\xc3\xa9", std::vector<std::uint8_t>{1, 2, 3},
            std::vector<std::int32_t>{4, 5}, std::vector<std::int64_t>{6},
            std::vector<double>{7.0, 8.0}, std::vector<float>{9.0f}, EncodableValue(), true, false,
            EncodableMap{{1, EncodableList{EncodableMap{{"k", 0.25}}}}}})),
        messages.encodeMessage(EncodableValue(std::string(300, 'q'))),
        methods.encodeMethodCall(MethodCall("start", arguments)),
        methods.encodeMethodCall(MethodCall("isSpeaking")),
        methods.encodeSuccessEnvelope(EncodableValue(std::vector<std::uint8_t>(3200, 0x11))),
        methods.encodeSuccessEnvelope(EncodableValue(std::vector<double>{1.0, -1.0})),
        methods.encodeErrorEnvelope(MethodError{"start_failed", "Activate failed", arguments}),
    };
}

Bytes mutate(const Bytes& original, std::mt19937_64& random) {
    Bytes bytes = original;
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < edits; ++i) {
        switch (random() % 6) {
            case 0:  // flip bits of one byte
                if (!bytes.empty()) {
                    bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
                }
                break;
            case 1:  // set a byte to a size marker or a type byte
                if (!bytes.empty()) {
                    static constexpr std::uint8_t kInteresting[] = {0,  5,   12,  13, 14,
                                                                    15, 253, 254, 255};
                    bytes[random() % bytes.size()] = kInteresting[random() % 9];
                }
                break;
            case 2:  // cut the end
                bytes.resize(random() % (bytes.size() + 1));
                break;
            case 3:  // insert a random byte
                bytes.insert(
                    bytes.begin() + static_cast<std::ptrdiff_t>(random() % (bytes.size() + 1)),
                    static_cast<std::uint8_t>(random()));
                break;
            case 4:  // remove a byte
                if (!bytes.empty()) {
                    bytes.erase(bytes.begin() +
                                static_cast<std::ptrdiff_t>(random() % bytes.size()));
                }
                break;
            default:  // append random bytes
                for (int n = static_cast<int>(random() % 8); n > 0; --n) {
                    bytes.push_back(static_cast<std::uint8_t>(random()));
                }
                break;
        }
    }
    return bytes;
}

Bytes randomBytes(std::mt19937_64& random) {
    Bytes bytes(random() % 48);
    for (auto& byte : bytes) {
        // Mostly small values, so that type bytes and short sizes come up often.
        byte = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() % 16);
    }
    return bytes;
}

template <typename Decode>
auto tryDecode(Decode decode) -> std::optional<decltype(decode())> {
    try {
        return decode();
    } catch (const CodecError&) {
        return std::nullopt;
    }
}

// Decodes with every decoder; returns how many accepted the input. What a decoder accepted
// must encode again (outside the try, so that an encoding error fails the test).
int decodeWithEveryDecoder(const Bytes& input) {
    const auto& messages = StandardMessageCodec::instance();
    const auto& methods = StandardMethodCodec::instance();
    int accepted = 0;
    // An exactly sized copy, so that a read past the end is a read past the allocation.
    const Bytes exact(input.begin(), input.end());
    if (auto value = tryDecode([&] { return messages.decodeMessage(exact); })) {
        const Bytes again = messages.encodeMessage(*value);
        EXPECT_EQ(messages.encodeMessage(messages.decodeMessage(again)), again);
        ++accepted;
    }
    if (auto call = tryDecode([&] { return methods.decodeMethodCall(exact); })) {
        const Bytes again = methods.encodeMethodCall(*call);
        EXPECT_EQ(methods.encodeMethodCall(methods.decodeMethodCall(again)), again);
        ++accepted;
    }
    if (auto response = tryDecode([&] { return methods.decodeResponse(exact); })) {
        const Bytes again = methods.encodeResponse(*response);
        EXPECT_EQ(methods.encodeResponse(methods.decodeResponse(again)), again);
        ++accepted;
    }
    return accepted;
}

TEST(CodecRandomInput, RandomBytesDecodeOrFailCleanly) {
    std::mt19937_64 random(kSeed);
    int accepted = 0;
    for (int i = 0; i < 50000; ++i) {
        accepted += decodeWithEveryDecoder(randomBytes(random));
        if (HasFailure()) {
            FAIL() << "case " << i;
        }
    }
    // Some random inputs are valid messages, so the accepting paths ran too.
    EXPECT_GT(accepted, 100);
}

TEST(CodecRandomInput, MutatedEncodingsDecodeOrFailCleanly) {
    std::mt19937_64 random(kSeed + 1);
    const auto seeds = validEncodings();
    int accepted = 0;
    for (int i = 0; i < 50000; ++i) {
        accepted += decodeWithEveryDecoder(mutate(seeds[random() % seeds.size()], random));
        if (HasFailure()) {
            FAIL() << "case " << i;
        }
    }
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace tandiq::channel
