/*
 * Pins down the byte format of the message codec with a table of values and their exact bytes.
 * Each fixture must encode to its bytes, decode from them, fail when cut short and fail with a
 * byte added. A second table holds malformed messages, each with a phrase that the error text must
 * contain. Single tests cover the rest, such as NaN, repeated map keys, sizes written longer than
 * needed and the nesting limit on both sides.
 */
#include "engine/channel/standard_message_codec.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <string>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_codec_serializer.h"
#include "tests/engine/channel/byte_fixtures.h"

namespace tandiq::channel {
namespace {

// The byte-building helpers every codec test shares.
using namespace tandiq::channel::testing;

const StandardMessageCodec& codec() {
    return StandardMessageCodec::instance();
}

// The value and the bytes must match in both directions, so a message that decodes but isn't what
// the encoder writes doesn't belong here.
struct Fixture {
    std::string name;
    EncodableValue value;
    Bytes bytes;
};

// Each 'x' takes one byte in UTF-8, so the count is also the size that the encoder writes.
std::string repeated(std::size_t count) {
    return std::string(count, 'x');
}

// A type byte comes first, and numbers are little-endian. Sizes up to 253 take one byte, 0xfe
// marks a 16-bit size and 0xff a 32-bit one, so 254 is written fe fe 00 and 65536 is ff 00 00 01
// 00. A float64 and the elements of wide lists are padded to a multiple of their width, counted
// from the message start: after its type byte a lone float64 is at offset 1 and takes 7 zeros,
// while at offset 4 inside a list it takes 4. Single int32 and int64 values get no padding.
std::vector<Fixture> fixtures() {
    // The list cases cover different header lengths. 254 floats have a 4-byte header (type,
    // marker, two size bytes) and need no padding, while 65536 int64 values have a 6-byte header
    // and need 2 zeros. An empty int32 list still pads its 2-byte header to 4, so a decoder can't
    // skip padding when there are no elements. String sizes count bytes, not characters: two
    // accented letters and a 't' give 5.
    return {
        {"null", EncodableValue(), {0x00}},
        {"true", EncodableValue(true), {0x01}},
        {"false", EncodableValue(false), {0x02}},
        {"int32 one", EncodableValue(std::int32_t{1}), {0x03, 0x01, 0x00, 0x00, 0x00}},
        {"int32 minus one", EncodableValue(std::int32_t{-1}), {0x03, 0xff, 0xff, 0xff, 0xff}},
        {"int32 min",
         EncodableValue(std::numeric_limits<std::int32_t>::min()),
         {0x03, 0x00, 0x00, 0x00, 0x80}},
        {"int64",
         EncodableValue(std::int64_t{0x0102030405060708}),
         {0x04, 0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"int64 small stays int64",
         EncodableValue(std::int64_t{5}),
         {0x04, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"float64 aligned to 8", EncodableValue(1.0),
         concat({{0x06}, zeros(7), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f}})},
        {"float64 negative zero", EncodableValue(-0.0),
         concat({{0x06}, zeros(7), {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}})},
        {"empty string", EncodableValue(std::string()), {0x07, 0x00}},
        {"ascii string", EncodableValue("hello"), concat({{0x07, 0x05}, asciiBytes("hello")})},
        {"utf8 string counts bytes",
         EncodableValue("\xc3\xa9t\xc3\xa9"),
         {0x07, 0x05, 0xc3, 0xa9, 0x74, 0xc3, 0xa9}},
        {"size 253 in one byte", EncodableValue(repeated(253)),
         concat({{0x07, 0xfd}, asciiBytes(repeated(253))})},
        {"size 254 in 16 bits", EncodableValue(repeated(254)),
         concat({{0x07, 0xfe, 0xfe, 0x00}, asciiBytes(repeated(254))})},
        {"size 65535 in 16 bits", EncodableValue(repeated(65535)),
         concat({{0x07, 0xfe, 0xff, 0xff}, asciiBytes(repeated(65535))})},
        {"size 65536 in 32 bits", EncodableValue(repeated(65536)),
         concat({{0x07, 0xff, 0x00, 0x00, 0x01, 0x00}, asciiBytes(repeated(65536))})},
        {"uint8 list",
         EncodableValue(std::vector<std::uint8_t>{1, 2, 255}),
         {0x08, 0x03, 0x01, 0x02, 0xff}},
        {"empty uint8 list", EncodableValue(std::vector<std::uint8_t>{}), {0x08, 0x00}},
        {"uint8 list of 3200 bytes", EncodableValue(std::vector<std::uint8_t>(3200, 0x7f)),
         concat({{0x08, 0xfe, 0x80, 0x0c}, Bytes(3200, 0x7f)})},
        {"int32 list aligned to 4",
         EncodableValue(std::vector<std::int32_t>{1, -1}),
         {0x09, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff}},
        {"empty int32 list still aligns",
         EncodableValue(std::vector<std::int32_t>{}),
         {0x09, 0x00, 0x00, 0x00}},
        {"int64 list aligned to 8", EncodableValue(std::vector<std::int64_t>{-2}),
         concat({{0x0a, 0x01}, zeros(6), {0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}})},
        {"float64 list aligned to 8", EncodableValue(std::vector<double>{1.0, 2.0}),
         concat({{0x0b, 0x02},
                 zeros(6),
                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f},
                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x40}})},
        {"float32 list aligned to 4",
         EncodableValue(std::vector<float>{1.0f, -2.0f}),
         {0x0e, 0x02, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0xc0}},
        {"float32 list with a 16-bit size needs no padding",
         EncodableValue(std::vector<float>(254, 0.0f)),
         concat({{0x0e, 0xfe, 0xfe, 0x00}, zeros(254 * 4)})},
        {"int64 list with a 32-bit size pads from 6 to 8",
         EncodableValue(std::vector<std::int64_t>(65536, 0)),
         concat({{0x0a, 0xff, 0x00, 0x00, 0x01, 0x00}, zeros(2), zeros(65536 * 8)})},
        {"empty list", EncodableValue(EncodableList{}), {0x0c, 0x00}},
        {"list of mixed values",
         EncodableValue(EncodableList{EncodableValue(std::int32_t{1}), EncodableValue("a")}),
         {0x0c, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00, 0x07, 0x01, 0x61}},
        {"alignment counts from the message start inside a list",
         EncodableValue(EncodableList{EncodableValue(true), EncodableValue(1.0)}),
         concat({{0x0c, 0x02, 0x01, 0x06},
                 zeros(4),
                 {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f}})},
        {"nested list",
         EncodableValue(EncodableList{EncodableValue(EncodableList{EncodableValue()})}),
         {0x0c, 0x01, 0x0c, 0x01, 0x00}},
        {"empty map", EncodableValue(EncodableMap{}), {0x0d, 0x00}},
        {"map in insertion order",
         EncodableValue(EncodableMap{{EncodableValue("source"), EncodableValue("mic")},
                                     {EncodableValue("text"), EncodableValue()}}),
         concat({{0x0d, 0x02, 0x07, 0x06},
                 asciiBytes("source"),
                 {0x07, 0x03},
                 asciiBytes("mic"),
                 {0x07, 0x04},
                 asciiBytes("text"),
                 {0x00}})},
        {"map with non-string keys",
         EncodableValue(EncodableMap{{EncodableValue(std::int32_t{7}), EncodableValue(false)},
                                     {EncodableValue(), EncodableValue(true)}}),
         {0x0d, 0x02, 0x03, 0x07, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01}},
    };
}

// Has no state of its own; each TEST_P on this class runs once for every entry of fixtures().
class StandardMessageCodecFixtures : public ::testing::TestWithParam<Fixture> {};

TEST_P(StandardMessageCodecFixtures, EncodesToExactBytes) {
    // Compares with fixed bytes and not by a round trip, because an encoder and a decoder with the
    // same mistake would still agree with each other.
    EXPECT_EQ(codec().encodeMessage(GetParam().value), GetParam().bytes);
}

TEST_P(StandardMessageCodecFixtures, DecodesExactBytes) {
    EXPECT_EQ(codec().decodeMessage(GetParam().bytes), GetParam().value);
}

// Lengths start at 1, because an empty message decodes to null and doesn't fail. One-byte fixtures
// such as null have no shorter prefix to try, so the loop body never runs for them.
TEST_P(StandardMessageCodecFixtures, RefusesEveryTruncation) {
    const Bytes& bytes = GetParam().bytes;
    // Long fixtures: check the cut points around every field boundary rather than all of them.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        // The string of 65536 characters makes 65542 bytes, of which lengths 1 to 300 and 65242 to
        // 65541 are tried. Each prefix is a fresh copy, so trying all of them would cost time that
        // grows with the square of the size.
        if (bytes.size() > 600 && length > 300 && length < bytes.size() - 300) {
            continue;
        }
        const Bytes prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(codec().decodeMessage(prefix), CodecError) << "prefix of " << length;
    }
}

TEST_P(StandardMessageCodecFixtures, RefusesTrailingBytes) {
    Bytes bytes = GetParam().bytes;
    // The added byte would be a valid null message by itself, so the refusal shows that a message
    // holds one value and nothing after it.
    bytes.push_back(0x00);
    EXPECT_THROW(codec().decodeMessage(bytes), CodecError);
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndSizeClass, StandardMessageCodecFixtures,
                         ::testing::ValuesIn(fixtures()),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // so "size 254 in 16 bits" becomes size_254_in_16_bits. Fixture names
                             // must still differ from each other after this replacement.
                             std::string name;
                             for (char c : info.param.name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values other than EOF, and char may be signed.
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(StandardMessageCodec, EmptyMessageIsNull) {
    // This is the one length that the truncation test leaves out: no bytes at all stand for null.
    EXPECT_TRUE(codec().decodeMessage({}).isNull());
}

TEST(StandardMessageCodec, RoundTripsSpecialDoubles) {
    for (double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max()}) {
        EXPECT_EQ(codec().decodeMessage(codec().encodeMessage(EncodableValue(value))),
                  EncodableValue(value));
    }
    // NaN is not equal to itself, so it can't join the loop above and is checked by its type and
    // with isnan.
    const auto nan = codec().decodeMessage(
        codec().encodeMessage(EncodableValue(std::numeric_limits<double>::quiet_NaN())));
    ASSERT_TRUE(std::holds_alternative<double>(nan));
    EXPECT_TRUE(std::isnan(std::get<double>(nan)));
}

TEST(StandardMessageCodec, RoundTripsADeepMixedValue) {
    // The 300-byte list needs a 16-bit size, which shifts the offset of everything after it, and
    // with it the padding of the float and double lists that follow.
    EncodableMap inner{{EncodableValue("pcm"), EncodableValue(std::vector<std::uint8_t>(300, 9))},
                       {EncodableValue(std::int64_t{-4}), EncodableValue(std::vector<float>{0.5f})},
                       {EncodableValue(2.5), EncodableValue(std::vector<double>{1e300})}};
    EncodableValue value(EncodableList{
        EncodableValue(inner), EncodableValue(std::vector<std::int32_t>{3, 2, 1}),
        EncodableValue(std::vector<std::int64_t>{1LL << 40}), EncodableValue(false),
        EncodableValue(EncodableList{EncodableValue(), EncodableValue("\xf0\x9f\x8e\xa4")})});
    EXPECT_EQ(codec().decodeMessage(codec().encodeMessage(value)), value);
}

TEST(StandardMessageCodec, RepeatedMapKeyKeepsItsFirstPlaceAndTakesTheLastValue) {
    // Three entries on the wire become two in the map: the second 's' replaces 'a' with 'b' but
    // stays ahead of 't', just as set does on a map built in code.
    const Bytes bytes = concat({{0x0d, 0x03},
                                {0x07, 0x01, 's', 0x07, 0x01, 'a'},
                                {0x07, 0x01, 't', 0x00},
                                {0x07, 0x01, 's', 0x07, 0x01, 'b'}});
    const auto decoded = codec().decodeMessage(bytes);
    const EncodableMap expected{{EncodableValue("s"), EncodableValue("b")},
                                {EncodableValue("t"), EncodableValue()}};
    EXPECT_EQ(decoded, EncodableValue(expected));
}

TEST(StandardMessageCodec, DecodesNonCanonicalSizes) {
    // A writer may spend more size bytes than needed; the value is the same.
    EXPECT_EQ(codec().decodeMessage(Bytes{0x07, 0xfe, 0x01, 0x00, 'a'}), EncodableValue("a"));
    // The size 1 would fit in one byte but is spent on the 0xff marker and four more. Such a
    // message can't be a fixture, because the encoder writes this string as 07 01 61.
    EXPECT_EQ(codec().decodeMessage(Bytes{0x07, 0xff, 0x01, 0x00, 0x00, 0x00, 'a'}),
              EncodableValue("a"));
}

// The name goes to gtest unchanged, so it may hold only letters, digits and underscores. The
// phrase in errorPart is matched anywhere in the error text.
struct BadMessage {
    std::string name;
    Bytes bytes;
    std::string errorPart;
};

class StandardMessageCodecBadInput : public ::testing::TestWithParam<BadMessage> {};

TEST_P(StandardMessageCodecBadInput, GivesACodecErrorThatSaysWhy) {
    // Only CodecError is caught, so an exception of another type escapes and fails the test.
    // Matching a phrase ties a case to its expected cause; without it, a message refused for some
    // other reason would pass as well.
    try {
        codec().decodeMessage(GetParam().bytes);
        FAIL() << "decoded without error";
    } catch (const CodecError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().errorPart), std::string::npos)
            << error.what();
    }
}

// Each level is a list of one element, 0c 01, around a null: depth 2 gives 0c 01 0c 01 00. The
// message takes only 2 * depth + 1 bytes, so a short input can nest very deeply.
Bytes nestedLists(std::size_t depth) {
    Bytes bytes;
    for (std::size_t i = 0; i < depth; ++i) {
        bytes.push_back(0x0c);
        bytes.push_back(0x01);
    }
    bytes.push_back(0x00);
    return bytes;
}

// The huge sizes announce more than the message holds: five ff bytes mean 4294967295 elements, and
// ff ff ff ff 1f means 536870911 int64 values, or 4294967288 bytes. In the UTF-8 cases 0x28 is no
// continuation byte, c0 af is a two-byte form of '/', ed a0 80 is the surrogate U+D800 and f4 90
// 80 80 is U+110000, one past the last code point. Offsets count from 0, so the type byte 0x20, or
// 32, after 0c 01 stands at offset 2.
INSTANTIATE_TEST_SUITE_P(
    Table, StandardMessageCodecBadInput,
    ::testing::Values(
        BadMessage{"unknownType5", {0x05}, "unknown type byte 5"},
        BadMessage{"unknownType15", {0x0f}, "unknown type byte 15"},
        BadMessage{"unknownType255", {0xff}, "unknown type byte 255"},
        BadMessage{"unknownTypeInsideList", {0x0c, 0x01, 0x20}, "unknown type byte 32 at offset 2"},
        BadMessage{"stringLongerThanMessage", {0x07, 0x05, 'a', 'b'}, "truncated"},
        BadMessage{"hugeListSize", {0x0c, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00}, "truncated"},
        BadMessage{"hugeMapSize", {0x0d, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00}, "truncated"},
        BadMessage{"hugeInt64ListSize", {0x0a, 0xff, 0xff, 0xff, 0xff, 0x1f, 0, 0}, "truncated"},
        BadMessage{"missingAlignmentPadding", {0x06, 0x00, 0x00}, "truncated"},
        BadMessage{"invalidUtf8", {0x07, 0x02, 0xc3, 0x28}, "not valid UTF-8"},
        BadMessage{"overlongUtf8", {0x07, 0x02, 0xc0, 0xaf}, "not valid UTF-8"},
        BadMessage{"surrogateUtf8", {0x07, 0x03, 0xed, 0xa0, 0x80}, "not valid UTF-8"},
        BadMessage{"beyondUnicodeUtf8", {0x07, 0x04, 0xf4, 0x90, 0x80, 0x80}, "not valid UTF-8"},
        BadMessage{"tooDeep", nestedLists(kMaxNestingDepth + 1), "nested more than 256"},
        BadMessage{"trailingBytes", {0x00, 0x00}, "1 bytes left"}),
    [](const ::testing::TestParamInfo<BadMessage>& info) { return info.param.name; });

TEST(StandardMessageCodec, DecodesNestingUpToTheLimit) {
    // Together with the tooDeep case, which has one level more, this fixes the exact boundary: the
    // limit itself is still accepted.
    EXPECT_NO_THROW(codec().decodeMessage(nestedLists(kMaxNestingDepth)));
}

TEST(StandardMessageCodec, RefusesToEncodeWhatCannotBeDecoded) {
    // The decoder refuses strings that aren't UTF-8, so the encoder has to refuse them too, or it
    // would write messages that can't be read back.
    EXPECT_THROW(codec().encodeMessage(EncodableValue(std::string("\xff"))), CodecError);
    EncodableValue deep;
    // The loop runs while i <= kMaxNestingDepth, so it wraps the null in kMaxNestingDepth + 1
    // lists, one more than the decoder accepts.
    for (std::size_t i = 0; i <= kMaxNestingDepth; ++i) {
        deep = EncodableValue(EncodableList{std::move(deep)});
    }
    EXPECT_THROW(codec().encodeMessage(deep), CodecError);
}

}  // namespace
}  // namespace tandiq::channel
