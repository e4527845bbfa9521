/*
 * Builds the backend's exception types, each holding its message twice: as UTF-8 for what() and as
 * a QString for its own accessor.
 */
#include "core/backend/backend_exceptions.h"

namespace tandiq {

// The base class is initialised before the members, so what() gets its copy of the text before
// message is moved from; the constructors below rely on the same order.
AuthApiException::AuthApiException(QString message, std::optional<QString> status,
                                   std::optional<QString> code)
    : std::runtime_error(message.toStdString()),
      message_(std::move(message)),
      status_(std::move(status)),
      code_(std::move(code)) {}

SocketException::SocketException(QString message)
    : std::runtime_error(message.toStdString()), message_(std::move(message)) {}

PostgrestException::PostgrestException(int status, QString message, QString code, QString details,
                                       QString hint)
    : std::runtime_error(message.toStdString()),
      status_(status),
      message_(std::move(message)),
      code_(std::move(code)),
      details_(std::move(details)),
      hint_(std::move(hint)) {}

}  // namespace tandiq
