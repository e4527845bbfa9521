#pragma once

#include <chrono>
#include <exception>
#include <optional>
#include <string>

#include <QString>

namespace tandiq {

// Base of the exceptions the services throw and the repositories turn into
// failures. what() is the UTF-8 of toString(), the form users may see.
class ServiceException : public std::exception {
public:
    const QString& message() const { return message_; }
    const QString& toString() const { return text_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

protected:
    ServiceException(QString message, QString text);

private:
    QString message_;
    QString text_;
    std::string utf8_;
};

// A refused or failed reply of the AI endpoint.
class LlmException : public ServiceException {
public:
    LlmException(int statusCode, QString message,
                 std::optional<std::chrono::seconds> retryAfter = std::nullopt);

    // The reply's status and body, with the wait read from its "retry-after"
    // header (absent when the header is missing or not a whole number of seconds).
    static LlmException fromReply(int statusCode, QString body,
                                  const std::optional<QString>& retryAfterHeader);
    // What an AI request made while nobody is signed in fails with.
    static LlmException notSignedIn();
    static std::optional<std::chrono::seconds> parseRetryAfter(const QString& header);

    int statusCode() const { return statusCode_; }
    const std::optional<std::chrono::seconds>& retryAfter() const { return retryAfter_; }

private:
    int statusCode_;
    std::optional<std::chrono::seconds> retryAfter_;
};

class SpeechToTextException : public ServiceException {
public:
    explicit SpeechToTextException(QString message);
};

class SpeakerIdException : public ServiceException {
public:
    explicit SpeakerIdException(QString message);
};

// The PDF text reader's error; the message is the underlying error's own text.
class DocumentParseException : public ServiceException {
public:
    explicit DocumentParseException(QString message);
};

}  // namespace tandiq
