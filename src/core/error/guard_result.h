#pragma once

#include <QCoroTask>
#include <exception>
#include <utility>

#include "core/error/result.h"

namespace tandiq {

// Runs an operation's body and gives its value, or the failure `failureOf`
// makes of whatever the body threw.
template <class T, class FailureOf>
QCoro::Task<Result<T>> guardResult(QCoro::Task<T> body, FailureOf failureOf) {
    std::exception_ptr error;
    try {
        T value = co_await std::move(body);
        co_return Result<T>(std::move(value));
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(error);
}

}  // namespace tandiq
