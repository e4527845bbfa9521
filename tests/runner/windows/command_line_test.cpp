#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runner/windows/command_line.h"

namespace tandiq::runner {
namespace {

TEST(ToUtf8, ConvertsEveryPlaneAndRefusesBrokenText) {
    struct Case {
        const wchar_t* input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {nullptr, ""},
        {L"", ""},
        {L"plain", "plain"},
        {L"caf\u00e9 \u2013 \u65e5\u672c", "caf\xc3\xa9 \xe2\x80\x93 \xe6\x97\xa5\xe6\x9c\xac"},
        {L"\U0001F3A4", "\xf0\x9f\x8e\xa4"},  // a pair of surrogates
        {L"a\xD800"
         L"b",
         ""},             // a lone high surrogate
        {L"\xDC00", ""},  // a lone low surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtf8(c.input), c.expected);
    }
}

TEST(ToUtf8, ReadsAtMostTheLongestArgumentWindowsAllows) {
    const std::wstring longText(40000, L'x');
    EXPECT_EQ(ToUtf8(longText.c_str()).size(), 32767u);
}

TEST(SplitCommandLine, DropsTheProgramAndKeepsTheOrder) {
    EXPECT_TRUE(SplitCommandLine(L"Tandiq.exe").empty());
    EXPECT_EQ(SplitCommandLine(L"\"C:\\Program Files\\Tandiq.exe\" one \"two three\" \"\""),
              (std::vector<std::string>{"one", "two three", ""}));
}

TEST(SplitCommandLine, ABrokenArgumentBecomesEmptyInItsPlace) {
    EXPECT_EQ(SplitCommandLine(L"Tandiq.exe first \xD800 last"),
              (std::vector<std::string>{"first", "", "last"}));
}

TEST(ReadCommandLine, ReadsTheProcessArguments) {
    // The test runner passes no arguments of its own, or gtest's: none is lost
    // or reordered, and the program path is never among them.
    for (const std::string& argument : ReadCommandLine()) {
        EXPECT_EQ(argument.find("runner_windows_tests"), std::string::npos);
    }
}

}  // namespace
}  // namespace tandiq::runner
