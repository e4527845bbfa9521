/*
 * Checks how a location's text is split into path and query, and which texts count as whole
 * numbers.
 */
#include "app/router/location.h"
#include "core/navigation/page_match.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

TEST(Location, SplitsPathAndQuery) {
    const Location location = Location::parse("/practice/session/4?minutes=20&x=a%20b");
    EXPECT_EQ(location.path, "/practice/session/4");
    EXPECT_EQ(location.queryValue("minutes"), QString("20"));
    EXPECT_EQ(location.queryValue("x"), QString("a b"));
    EXPECT_EQ(location.queryValue("missing"), std::nullopt);
    // Writing the location out and parsing it again must give an equal one, even though x holds a
    // space that needs escaping.
    EXPECT_EQ(Location::parse(location.toString()), location);
}

// A missing leading slash is added and trailing ones are dropped, except that the root keeps its
// single slash.
TEST(Location, NormalisesSlashes) {
    EXPECT_EQ(Location::parse("").path, "/");
    EXPECT_EQ(Location::parse("/").path, "/");
    EXPECT_EQ(Location::parse("history/").path, "/history");
    EXPECT_EQ(Location::parse("/history//").path, "/history");
    EXPECT_EQ(Location::parse("/?a=1").path, "/");
}

// The range is that of qint64: 9223372036854775807 is its maximum, and one more gives no value
// instead of wrapping. Surrounding spaces and digits outside ASCII are refused too.
TEST(Location, WholeNumbersAreDecimalWithAnOptionalSign) {
    const struct {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"9223372036854775807", 9223372036854775807LL},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"--5", std::nullopt},
        {"1e3", std::nullopt},
        {"٣", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;
    }
}

}  // namespace
}  // namespace tandiq
