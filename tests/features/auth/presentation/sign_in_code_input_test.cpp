#include "features/auth/presentation/sign_in_code_input.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

TEST(SignInCodeInput, DigitsOnlyAtMostTen) {
    const struct {
        const char* previous;
        const char* typed;
        const char* result;
    } cases[] = {
        {"", "1", "1"},
        {"12", "12a", "12"},  // a letter changes nothing
        {"12", "1x2", "12"},
        {"", "12 34 56", "123456"},  // a pasted code keeps its digits only
        {"", " 987-654 ", "987654"},
        {"123456789", "1234567890", "1234567890"},
        {"1234567890", "12345678901", "1234567890"},  // an eleventh digit changes nothing
        {"1234567890", "12345067890", "1234567890"},  // also typed in the middle
        {"", "123456789012345", "1234567890"},        // a long paste is cut to ten
        {"12", "", ""},
        {"", "٣٤٥", ""},  // other scripts' digits are not decimal 0-9
    };
    for (const auto& c : cases) {
        EXPECT_EQ(filterCodeInput(QString::fromUtf8(c.previous), QString::fromUtf8(c.typed)),
                  QString::fromUtf8(c.result))
            << c.typed;
    }
}

}  // namespace
}  // namespace tandiq
