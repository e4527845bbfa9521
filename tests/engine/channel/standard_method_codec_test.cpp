/*
 * Pins down the exact bytes the method codec writes and reads, by comparing them with sequences
 * written out by hand. A call is a name value followed by an arguments value; an envelope is a
 * kind byte, 0 for success or 1 for error, followed by its values. The encoding tests build the
 * expected bytes first and, for calls and errors, decode the same bytes back, so both directions
 * must agree on one layout. Two table-driven suites then feed broken input to the call and
 * envelope decoders, which must throw CodecError.
 */
#include "engine/channel/standard_method_codec.h"

#include <gtest/gtest.h>

#include "engine/channel/codec_error.h"
#include "tests/engine/channel/byte_fixtures.h"

namespace tandiq::channel {
namespace {

// The byte-building helpers every codec test shares.
using namespace tandiq::channel::testing;

const StandardMethodCodec& methodCodec() {
    return StandardMethodCodec::instance();
}

TEST(StandardMethodCodec, EncodesACallAsNameThenArguments) {
    const MethodCall call("start", EncodableMap{{EncodableValue("source"), EncodableValue("mic")}});
    // A string is 0x07, its length and its characters, so "start" begins 0x07 0x05. The map is
    // 0x0d and an entry count of 1, then key and value, each with its own type byte.
    const Bytes expected = concat({{0x07, 0x05},
                                   asciiBytes("start"),
                                   {0x0d, 0x01, 0x07, 0x06},
                                   asciiBytes("source"),
                                   {0x07, 0x03},
                                   asciiBytes("mic")});
    EXPECT_EQ(methodCodec().encodeMethodCall(call), expected);
    EXPECT_EQ(methodCodec().decodeMethodCall(expected), call);
}

TEST(StandardMethodCodec, EncodesACallWithoutArgumentsWithNull) {
    // Missing arguments and null arguments are the same on the wire: one 0x00 after the name.
    const Bytes expected = concat({{0x07, 0x0a}, asciiBytes("isSpeaking"), {0x00}});
    EXPECT_EQ(methodCodec().encodeMethodCall(MethodCall("isSpeaking")), expected);
    EXPECT_EQ(methodCodec().decodeMethodCall(expected), MethodCall("isSpeaking"));
}

TEST(StandardMethodCodec, AlignsArgumentsFromTheStartOfTheCall) {
    // "f" takes bytes 0..2; the double's type byte is at 3 and its value starts at 8.
    const Bytes expected =
        concat({{0x07, 0x01, 'f', 0x06}, zeros(4), {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}});
    // The value would begin at byte 4, so four zeros move it to 8. Counting from the start of the
    // arguments instead would give seven zeros.
    EXPECT_EQ(methodCodec().encodeMethodCall(MethodCall("f", EncodableValue(1.0))), expected);
    EXPECT_EQ(methodCodec().decodeMethodCall(expected), MethodCall("f", EncodableValue(1.0)));
}

TEST(StandardMethodCodec, EncodesSuccessEnvelopes) {
    EXPECT_EQ(methodCodec().encodeSuccessEnvelope(EncodableValue()), (Bytes{0x00, 0x00}));
    EXPECT_EQ(methodCodec().encodeSuccessEnvelope(EncodableValue(true)), (Bytes{0x00, 0x01}));
    // The double is aligned from the start of the envelope: its type byte is at 1, value at 8.
    EXPECT_EQ(methodCodec().encodeSuccessEnvelope(EncodableValue(2.0)),
              concat({{0x00, 0x06}, zeros(6), {0, 0, 0, 0, 0, 0, 0, 0x40}}));
    // The raw bytes follow their count of 2 directly, with no type byte per element and no
    // padding.
    EXPECT_EQ(methodCodec().encodeSuccessEnvelope(EncodableValue(std::vector<std::uint8_t>{1, 2})),
              (Bytes{0x00, 0x08, 0x02, 0x01, 0x02}));
}

TEST(StandardMethodCodec, EncodesErrorEnvelopes) {
    const MethodError error{"start_failed", "CoInitializeEx failed (0x80004005)", {}};
    // The lengths are 0x0c for the 12 characters of the code and 0x22 for the 34 of the message.
    // The last 0x00 is the null details value, which is written even when there are no details.
    const Bytes expected = concat({{0x01, 0x07, 0x0c},
                                   asciiBytes("start_failed"),
                                   {0x07, 0x22},
                                   asciiBytes("CoInitializeEx failed (0x80004005)"),
                                   {0x00}});
    EXPECT_EQ(methodCodec().encodeErrorEnvelope(error), expected);
    EXPECT_EQ(methodCodec().decodeEnvelope(expected), MethodResponse(error));
}

TEST(StandardMethodCodec, AnEmptyErrorMessageTravelsAsNull) {
    const MethodError error{"e", "", EncodableValue(std::int32_t{3})};
    // The message slot holds 0x00 rather than a string of length 0, and decoding turns it back
    // into an empty string. The details are 0x03 and a little-endian 32-bit 3.
    const Bytes expected{0x01, 0x07, 0x01, 'e', 0x00, 0x03, 0x03, 0x00, 0x00, 0x00};
    EXPECT_EQ(methodCodec().encodeErrorEnvelope(error), expected);
    EXPECT_EQ(methodCodec().decodeEnvelope(expected), MethodResponse(error));
}

TEST(StandardMethodCodec, MapsResponsesToReplies) {
    // Not implemented is a reply of no bytes, which differs from a null success, two zero bytes.
    // decodeResponse must accept the empty reply that decodeEnvelope rejects.
    EXPECT_EQ(methodCodec().encodeResponse(MethodNotImplemented{}), Bytes{});
    EXPECT_EQ(methodCodec().decodeResponse(Bytes{}), MethodResponse(MethodNotImplemented{}));
    const MethodResponse success = MethodSuccess{EncodableValue("ok")};
    EXPECT_EQ(methodCodec().decodeResponse(methodCodec().encodeResponse(success)), success);
    const MethodResponse error = MethodError{"c", "m", EncodableValue(EncodableList{})};
    EXPECT_EQ(methodCodec().decodeResponse(methodCodec().encodeResponse(error)), error);
}

struct BadBytes {
    // Becomes part of the GoogleTest test name, so it must be unique within its table and use only
    // letters, digits and underscores.
    std::string name;
    Bytes bytes;
};

class MalformedMethodCall : public ::testing::TestWithParam<BadBytes> {};

TEST_P(MalformedMethodCall, GivesACodecError) {
    EXPECT_THROW(methodCodec().decodeMethodCall(GetParam().bytes), CodecError);
}

// Each row breaks one rule. "truncatedName" announces 4 characters and carries 2; "nameNotAString"
// starts with a well-formed integer, so only its type is wrong; "trailingBytes" is a complete call
// followed by one extra byte.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedMethodCall,
    ::testing::Values(BadBytes{"empty", {}}, BadBytes{"nameOnly", {0x07, 0x01, 'a'}},
                      BadBytes{"nameNotAString", {0x03, 1, 0, 0, 0, 0x00}},
                      BadBytes{"nullName", {0x00, 0x00}},
                      BadBytes{"truncatedName", {0x07, 0x04, 'r', 'e'}},
                      BadBytes{"trailingBytes", {0x07, 0x01, 'a', 0x00, 0x00}},
                      BadBytes{"badArguments", {0x07, 0x01, 'a', 0x0c, 0x02, 0x00}}),
    [](const ::testing::TestParamInfo<BadBytes>& info) { return info.param.name; });

class MalformedEnvelope : public ::testing::TestWithParam<BadBytes> {};

TEST_P(MalformedEnvelope, GivesACodecError) {
    EXPECT_THROW(methodCodec().decodeEnvelope(GetParam().bytes), CodecError);
}

// The code must be a string, so null is refused there, while the message may be a string or null
// and is refused here as the boolean 0x01. "errorWithoutDetails" stops after a null message: the
// details value may be null but not absent.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedEnvelope,
    ::testing::Values(BadBytes{"empty", {}}, BadBytes{"successWithoutValue", {0x00}},
                      BadBytes{"unknownKind", {0x02, 0x00}},
                      BadBytes{"successTrailingBytes", {0x00, 0x00, 0x00}},
                      BadBytes{"errorWithoutDetails", {0x01, 0x07, 0x01, 'c', 0x00}},
                      BadBytes{"errorCodeNotAString", {0x01, 0x00, 0x00, 0x00}},
                      BadBytes{"errorMessageNotAString", {0x01, 0x07, 0x01, 'c', 0x01, 0x00}},
                      BadBytes{"errorTrailingBytes", {0x01, 0x07, 0x01, 'c', 0x00, 0x00, 0x00}}),
    [](const ::testing::TestParamInfo<BadBytes>& info) { return info.param.name; });

}  // namespace
}  // namespace tandiq::channel
