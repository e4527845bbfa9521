#pragma once

#include <string>
#include <vector>

namespace tandiq::runner {

// UTF-16 to UTF-8, reading at most 32,767 units. No input, an empty result or
// invalid UTF-16 (an unpaired surrogate) gives an empty string.
std::string ToUtf8(const wchar_t* text);

// The arguments of `commandLine` after the program path, split the way the shell
// splits them, each converted with ToUtf8. A line that cannot be split gives none.
std::vector<std::string> SplitCommandLine(const wchar_t* commandLine);

// The process's own arguments after the program path.
std::vector<std::string> ReadCommandLine();

}  // namespace tandiq::runner
