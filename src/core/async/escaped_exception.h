#pragma once

#include <exception>
#include <functional>

namespace tandiq {

// Where an exception goes that nobody can catch any more: one thrown in a
// detached coroutine, by a stream listener's callback, or an error event
// that reached a listener without an error handler.
using EscapedExceptionReporter = std::function<void(std::exception_ptr)>;

// Replaces the reporter (an empty one restores the default, which writes a
// critical log line) and returns the one it replaced.
EscapedExceptionReporter setEscapedExceptionReporter(EscapedExceptionReporter reporter);

void reportEscapedException(std::exception_ptr error) noexcept;

}  // namespace tandiq
