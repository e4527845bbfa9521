#pragma once

#include <string>
#include <string_view>

#include "loopcatch/native/common/result_code.h"

namespace loopcatch {

// "<step> failed (0x<code>)": the step name, then the code as eight upper-case
// hexadecimal digits. This text is the message of the channel's error replies.
std::string failureText(std::string_view step, ResultCode code);

}  // namespace loopcatch
