/*
 * Builds the service exceptions, which carry a bare message and a second text with the class name
 * in front. The derived constructors compose that text and hand both to ServiceException. An
 * LlmException also holds a status code and an optional wait, which fromReply parses from a
 * header.
 */
#include "core/error/exceptions.h"

namespace tandiq {

// utf8_ reads the member text_, as the parameter is already moved from, so text_ must stay
// declared before it.
ServiceException::ServiceException(QString message, QString text)
    : message_(std::move(message)), text_(std::move(text)), utf8_(text_.toStdString()) {}

LlmException::LlmException(int statusCode, QString message,
                           std::optional<std::chrono::seconds> retryAfter)
    : ServiceException(message, QStringLiteral("LlmException(") + QString::number(statusCode) +
                                    QStringLiteral("): ") + message),
      statusCode_(statusCode),
      retryAfter_(retryAfter) {}

LlmException LlmException::fromReply(int statusCode, QString body,
                                     const std::optional<QString>& retryAfterHeader) {
    std::optional<std::chrono::seconds> wait;
    if (retryAfterHeader) {
        wait = parseRetryAfter(*retryAfterHeader);
    }
    return LlmException(statusCode, std::move(body), wait);
}

LlmException LlmException::notSignedIn() {
    // commonFailureOf treats 401 as a refused sign-in, so this becomes an AuthFailure where
    // signInExpired is set.
    return LlmException(401, QStringLiteral("Not signed in."));
}

std::optional<std::chrono::seconds> LlmException::parseRetryAfter(const QString& header) {
    // Only the delay form counts; the HTTP-date form (and anything else) gives no wait.
    const QString trimmed = header.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    // toLongLong would accept a sign, so digits are checked first: "+5" gives no wait, " 120 "
    // gives 120 seconds.
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qlonglong seconds = trimmed.toLongLong(&ok);
    // Digits alone can still overflow a qlonglong.
    if (!ok) {
        return std::nullopt;
    }
    return std::chrono::seconds(seconds);
}

SpeechToTextException::SpeechToTextException(QString message)
    : ServiceException(message, QStringLiteral("SpeechToTextException: ") + message) {}

SpeakerIdException::SpeakerIdException(QString message)
    : ServiceException(message, QStringLiteral("SpeakerIdException: ") + message) {}

DocumentParseException::DocumentParseException(QString message)
    : ServiceException(message, QStringLiteral("DocumentParseException: ") + message) {}

}  // namespace tandiq
