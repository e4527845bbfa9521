#pragma once

#include <QString>

namespace tandiq {

enum class FailureKind { Unknown, Validation, Network, Storage, Audio, Auth, Server, Quota };

// What a repository or use case hands back instead of throwing: a kind, which
// callers may branch on, and a message, which screens show as it stands.
// Only the kinds below can be made; they are passed around by value as Failure.
class Failure {
public:
    FailureKind kind() const { return kind_; }
    const QString& message() const { return message_; }

    bool operator==(const Failure& other) const = default;

protected:
    Failure(FailureKind kind, QString message) : kind_(kind), message_(std::move(message)) {}

private:
    FailureKind kind_;
    QString message_;
};

class UnknownFailure : public Failure {
public:
    explicit UnknownFailure(QString message) : Failure(FailureKind::Unknown, std::move(message)) {}
};

class ValidationFailure : public Failure {
public:
    explicit ValidationFailure(QString message)
        : Failure(FailureKind::Validation, std::move(message)) {}
};

class NetworkFailure : public Failure {
public:
    // Whatever the error behind it, the user reads the same text.
    NetworkFailure() : Failure(FailureKind::Network, QStringLiteral("No internet connection.")) {}
};

class StorageFailure : public Failure {
public:
    explicit StorageFailure(QString message) : Failure(FailureKind::Storage, std::move(message)) {}
};

class AudioFailure : public Failure {
public:
    explicit AudioFailure(QString message) : Failure(FailureKind::Audio, std::move(message)) {}
};

class AuthFailure : public Failure {
public:
    explicit AuthFailure(QString message) : Failure(FailureKind::Auth, std::move(message)) {}
};

class ServerFailure : public Failure {
public:
    explicit ServerFailure(QString message) : Failure(FailureKind::Server, std::move(message)) {}
};

class QuotaFailure : public Failure {
public:
    explicit QuotaFailure(QString message) : Failure(FailureKind::Quota, std::move(message)) {}
};

// The kind's name, for test output and diagnostics only (failures have no text
// form that users see besides their message).
const char* failureKindName(FailureKind kind);

}  // namespace tandiq
