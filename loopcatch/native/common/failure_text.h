#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "loopcatch/native/common/result_code.h"

namespace loopcatch {

// "<step> failed (0x<code>)": the step name, then the code as eight upper-case
// hexadecimal digits. This text is the message of the channel's error replies.
std::string failureText(std::string_view step, ResultCode code);

// The failure text of a step that threw: out of memory or a generic failure,
// followed by ": " and the exception's own text, so nothing is lost on the way
// to the caller (this library has no log of its own).
std::string failureText(std::string_view step, const std::exception_ptr& error);

}  // namespace loopcatch
