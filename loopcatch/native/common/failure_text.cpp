#include "loopcatch/native/common/failure_text.h"

#include <cstdio>

namespace loopcatch {

std::string failureText(std::string_view step, ResultCode code) {
    char text[96];
    const std::string stepName(step);
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", stepName.c_str(),
                  static_cast<unsigned long>(code));
    return text;
}

}  // namespace loopcatch
