#pragma once

#include <QCoroTask>
#include <QString>
#include <exception>
#include <stdexcept>

#include "core/error/guard_result.h"
#include "core/error/result.h"

namespace tandiq {

// The repository's own refusal of a request, shown to the user as it stands.
class PracticeInvalid : public std::runtime_error {
public:
    explicit PracticeInvalid(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A practice session row that does not exist.
class PracticeMissing : public std::runtime_error {
public:
    PracticeMissing() : std::runtime_error("practice session missing") {}
};

// The failure for an error of a practice operation, by the repository's
// ordered table.
Failure practiceFailureOf(std::exception_ptr error);

// Runs an operation's body and turns whatever it throws into its failure.
template <class T>
QCoro::Task<Result<T>> practiceGuard(QCoro::Task<T> body) {
    return guardResult(std::move(body), practiceFailureOf);
}

}  // namespace tandiq
