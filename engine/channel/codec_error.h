#pragma once

#include <stdexcept>
#include <string>

namespace tandiq::channel {

// A message that cannot be decoded (truncated, unknown type byte, bad size, trailing bytes,
// invalid UTF-8, nested too deeply) or a value that cannot be encoded.
class CodecError : public std::runtime_error {
public:
    explicit CodecError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace tandiq::channel
