/*
 * Keeps one process-wide reporter behind a mutex, and passes it a caught exception, or logs the
 * exception when no reporter is set.
 */
#include <mutex>

#include <QtGlobal>

#include "core/async/escaped_exception.h"

namespace tandiq {

namespace {

// Built on first call, so code running during static initialisation can already report.
std::mutex& reporterMutex() {
    static std::mutex mutex;
    return mutex;
}

EscapedExceptionReporter& currentReporter() {
    static EscapedExceptionReporter reporter;
    return reporter;
}

void logEscapedException(std::exception_ptr error) {
    try {
        // An exception_ptr gives no direct access to its object; rethrowing is how what() is
        // reached.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qCritical("Unhandled exception in asynchronous code: %s", e.what());
    } catch (...) {
        qCritical("Unhandled exception of unknown type in asynchronous code");
    }
}

}  // namespace

EscapedExceptionReporter setEscapedExceptionReporter(EscapedExceptionReporter reporter) {
    std::lock_guard lock(reporterMutex());
    return std::exchange(currentReporter(), std::move(reporter));
}

void reportEscapedException(std::exception_ptr error) noexcept {
    if (!error) {
        return;
    }
    EscapedExceptionReporter reporter;
    {
        // Only the copy is made under the lock: a reporter that itself calls
        // setEscapedExceptionReporter would otherwise deadlock. A replaced reporter may therefore
        // still run briefly.
        std::lock_guard lock(reporterMutex());
        reporter = currentReporter();
    }
    try {
        if (reporter) {
            reporter(error);
        } else {
            logEscapedException(error);
        }
    } catch (...) {
        // A reporter that throws has nowhere left to report to.
    }
}

}  // namespace tandiq
