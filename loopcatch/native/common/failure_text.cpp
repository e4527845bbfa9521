/*
 * Turns a failed step into message text; the exception overload rethrows the stored exception to
 * sort it by type, then extends the code overload's text.
 */
#include "loopcatch/native/common/failure_text.h"

#include <cstdio>
#include <new>

namespace loopcatch {

std::string failureText(std::string_view step, ResultCode code) {
    // The fixed part takes 20 characters and the terminator one, so a step name beyond 75 bytes
    // makes snprintf cut the end of the text.
    char text[96];
    const std::string stepName(step);
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", stepName.c_str(),
                  static_cast<unsigned long>(code));
    return text;
}

std::string failureText(std::string_view step, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::bad_alloc& e) {
        return failureText(step, kOutOfMemory) + ": " + e.what();
    } catch (const std::exception& e) {
        return failureText(step, kGenericFailure) + ": " + e.what();
    } catch (...) {
        return failureText(step, kGenericFailure) + ": a non-standard exception";
    }
}

}  // namespace loopcatch
