#pragma once

#include <QCoroTask>
#include <exception>
#include <stdexcept>

#include "core/error/guard_result.h"
#include "core/error/result.h"

namespace tandiq {

// A session id with no row behind it.
class MissingSession : public std::runtime_error {
public:
    MissingSession() : std::runtime_error("session missing") {}
};

// The failure the user reads for an error of a history operation, by the
// repository's ordered table.
Failure historyFailureOf(std::exception_ptr error);

// Runs an operation's body and turns whatever it throws into its failure.
template <class T>
QCoro::Task<Result<T>> historyGuard(QCoro::Task<T> body) {
    return guardResult(std::move(body), historyFailureOf);
}

}  // namespace tandiq
