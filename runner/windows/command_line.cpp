/*
 * Turns the process's UTF-16 command line into UTF-8 arguments: ReadCommandLine fetches the line,
 * SplitCommandLine cuts it up, and ToUtf8 converts each piece.
 */
#include "runner/windows/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace tandiq::runner {
namespace {

// The longest argument Windows lets a command line carry.
constexpr size_t kMaxArgumentUnits = 32767;

}  // namespace

std::string ToUtf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int units = static_cast<int>(wcsnlen(text, kMaxArgumentUnits));
    if (units == 0) {
        return {};
    }
    // The first call only measures: one unit "é" needs 2 bytes. The length is passed explicitly,
    // so no terminator is counted.
    const int bytes = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0,
                                          nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string utf8(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), bytes, nullptr,
                            nullptr) != bytes) {
        return {};
    }
    return utf8;
}

std::vector<std::string> SplitCommandLine(const wchar_t* commandLine) {
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(commandLine, &count);
    if (argv == nullptr) {
        return arguments;
    }
    for (int i = 1; i < count; ++i) {
        // An argument that fails to convert stays in the list as an empty string, so later ones
        // keep their positions.
        arguments.push_back(ToUtf8(argv[i]));
    }
    // CommandLineToArgvW returns one block holding the pointers and the strings, so a single free
    // releases both.
    LocalFree(argv);
    return arguments;
}

std::vector<std::string> ReadCommandLine() {
    return SplitCommandLine(GetCommandLineW());
}

}  // namespace tandiq::runner
