#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/async/escaped_exception.h"

namespace tandiq::test {

// The text of an exception held in an exception_ptr ("<not a std::exception>"
// for other types).
inline std::string whatOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "<not a std::exception>";
    }
}

// Collects the escaped exceptions reported while it lives, instead of logging
// them; restores the previous reporter afterwards.
class ReportedExceptions {
public:
    ReportedExceptions()
        : previous_(setEscapedExceptionReporter(
              [this](std::exception_ptr error) { messages.push_back(whatOf(error)); })) {}
    ~ReportedExceptions() { setEscapedExceptionReporter(previous_); }

    ReportedExceptions(const ReportedExceptions&) = delete;
    ReportedExceptions& operator=(const ReportedExceptions&) = delete;

    std::vector<std::string> messages;

private:
    EscapedExceptionReporter previous_;
};

}  // namespace tandiq::test
