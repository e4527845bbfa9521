#pragma once

#include <stdexcept>
#include <string>

#include <QString>

namespace tandiq {

// Text that does not have the expected form: a reply without JSON, JSON of
// the wrong shape, or the JSON reader's own error (its message as it stands).
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    explicit FormatException(const std::string& message)
        : std::runtime_error(message), message_(QString::fromStdString(message)) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

}  // namespace tandiq
