/*
 * Checks oneDecimal(), which writes a number with exactly one digit after the point. Ties go away
 * from zero and are judged on the decimal number a reader sees, not on its binary value.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/l10n/number_format.h"

namespace tandiq {
namespace {

TEST(OneDecimalTest, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    // 7.35 and 1.45 are stored slightly below their decimal value, so rounding the binary number
    // would give 7.3 and 1.4. 7.25 is an exact tie, which rounding to even would turn into 7.2. A
    // carry may reach the whole part, as 9.96 gives 10.0, and -0.04 loses its minus sign.
    const std::vector<std::pair<double, const char*>> cases{{7.25, "7.3"},
                                                            {7.35, "7.4"},
                                                            {1.45, "1.5"},
                                                            {8.15, "8.2"},
                                                            {2.675, "2.7"},
                                                            {7.26, "7.3"},
                                                            {7.24, "7.2"},
                                                            {7.0, "7.0"},
                                                            {6.95, "7.0"},
                                                            {9.96, "10.0"},
                                                            {0.05, "0.1"},
                                                            {0.0, "0.0"},
                                                            {10.0, "10.0"},
                                                            {-7.25, "-7.3"},
                                                            {-0.04, "0.0"},
                                                            {7.0 + 1.0 / 3.0, "7.3"},
                                                            {2.0 / 3.0 * 10.0, "6.7"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(oneDecimal(value), QString::fromLatin1(text)) << value;
    }
}

}  // namespace
}  // namespace tandiq
