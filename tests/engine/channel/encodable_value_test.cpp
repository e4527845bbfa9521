/*
 * Checks the value type that channel messages carry: which alternative a C++ literal selects, how
 * the ordered map stores and finds its entries, and when two values are equal or hash alike. The
 * tests share no state, and they lean on implicit conversions from literals to values.
 */
#include "engine/channel/encodable_value.h"

#include <gtest/gtest.h>

namespace tandiq::channel {
namespace {

TEST(EncodableValue, DefaultsToNull) {
    EXPECT_TRUE(EncodableValue().isNull());
}

TEST(EncodableValue, StringLiteralIsAString) {
    const EncodableValue value("mic");
    ASSERT_TRUE(std::holds_alternative<std::string>(value));
    EXPECT_EQ(std::get<std::string>(value), "mic");
}

TEST(EncodableValue, Int32AndInt64AreDifferentValues) {
    // The width is part of the value: 1 held in 32 bits differs from 1 held in 64 bits, so a plain
    // int literal has to land on the 32-bit alternative.
    EXPECT_NE(EncodableValue(std::int32_t{1}), EncodableValue(std::int64_t{1}));
    EXPECT_EQ(EncodableValue(1), EncodableValue(std::int32_t{1}));
}

TEST(EncodableMap, KeepsInsertionOrder) {
    EncodableMap map;
    map.set("text", "hello");
    map.set("source", "mic");
    map.set(std::int32_t{1}, true);
    std::vector<EncodableValue> keys;
    for (const auto& [key, value] : map) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<EncodableValue>{"text", "source", std::int32_t{1}}));
}

TEST(EncodableMap, SettingAnExistingKeyReplacesTheValueInPlace) {
    EncodableMap map{{"a", 1}, {"b", 2}};
    // Replacing the value must not move the entry: "a" stays in front of "b" and the size stays 2.
    map.set("a", 3);
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.begin()->first, EncodableValue("a"));
    EXPECT_EQ(map.begin()->second, EncodableValue(3));
}

TEST(EncodableMap, FindsByValueOfAnyType) {
    const EncodableMap map{{EncodableValue(), "null key"}, {EncodableList{1, 2}, "list key"}};
    ASSERT_NE(map.find(EncodableValue()), nullptr);
    EXPECT_EQ(*map.find(EncodableValue()), EncodableValue("null key"));
    EXPECT_EQ(*map.find(EncodableList{1, 2}), EncodableValue("list key"));
    // Lists compare in order, so {2, 1} doesn't match the key {1, 2}, and find reports the miss as
    // nullptr.
    EXPECT_EQ(map.find(EncodableList{2, 1}), nullptr);
    EXPECT_FALSE(map.contains("missing"));
}

TEST(EncodableMap, EqualityDependsOnOrder) {
    EXPECT_EQ((EncodableMap{{"a", 1}, {"b", 2}}), (EncodableMap{{"a", 1}, {"b", 2}}));
    EXPECT_NE((EncodableMap{{"a", 1}, {"b", 2}}), (EncodableMap{{"b", 2}, {"a", 1}}));
}

TEST(EncodableValueHash, EqualValuesHashAlike) {
    // 0.0 and -0.0 compare equal although their bits differ, so a hash taken over the raw bits
    // would give equal values different hashes.
    EXPECT_EQ(hashEncodableValue(0.0), hashEncodableValue(-0.0));
    EXPECT_EQ(hashEncodableValue(std::vector<float>{0.0f}),
              hashEncodableValue(std::vector<float>{-0.0f}));
    EXPECT_EQ(hashEncodableValue(EncodableMap{{"k", EncodableList{1, "x"}}}),
              hashEncodableValue(EncodableMap{{"k", EncodableList{1, "x"}}}));
}

}  // namespace
}  // namespace tandiq::channel
