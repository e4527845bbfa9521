#pragma once

#include <optional>
#include <stdexcept>

#include <QString>

namespace tandiq {

// An error of the backend's authentication: the server's refusal (its message,
// the HTTP status as text and its error code), or a client-side auth problem
// with neither status nor code. Its texts never carry a token or a code.
class AuthApiException : public std::runtime_error {
public:
    AuthApiException(QString message, std::optional<QString> status = std::nullopt,
                     std::optional<QString> code = std::nullopt);

    const QString& message() const { return message_; }
    const std::optional<QString>& status() const { return status_; }
    const std::optional<QString>& code() const { return code_; }

private:
    QString message_;
    std::optional<QString> status_;
    std::optional<QString> code_;
};

// The backend could not be reached: refused or dropped connection, unknown
// host, time-out. The platform's socket error, as far as callers are concerned.
class SocketException : public std::runtime_error {
public:
    explicit SocketException(QString message);
    const QString& message() const { return message_; }

private:
    QString message_;
};

// An error reply of the REST or remote-procedure endpoints.
class PostgrestException : public std::runtime_error {
public:
    PostgrestException(int status, QString message, QString code = {}, QString details = {},
                       QString hint = {});

    int status() const { return status_; }
    const QString& message() const { return message_; }
    const QString& code() const { return code_; }
    const QString& details() const { return details_; }
    const QString& hint() const { return hint_; }

private:
    int status_;
    QString message_;
    QString code_;
    QString details_;
    QString hint_;
};

}  // namespace tandiq
