#pragma once

// Interim declarations of the AI client and the AI-JSON helpers, as the
// practice engine uses them. They give way to the AI client's own when it arrives.

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <type_traits>

#include "core/async/clock.h"
#include "core/error/exceptions.h"

namespace tandiq {

class LlmService {
public:
    virtual ~LlmService() = default;
    // Posts {"task", "context"} and gives the whole streamed reply joined.
    virtual QCoro::Task<QString> practice(QString task, QString context) = 0;
};

// An AI reply that does not hold what its reader needs.
class FormatException : public std::runtime_error {
public:
    explicit FormatException(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

struct RateLimitRetry {
    std::chrono::milliseconds fallbackWait{0};
    std::chrono::milliseconds maxWait{std::chrono::seconds(20)};
    int retries = 1;
};

// Runs `call` and retries it after the server's wait while it is refused with
// status 429, at most `retries` times and only for waits up to `maxWait`.
template <class Call>
auto retryOnRateLimit(std::shared_ptr<Sleeper> sleeper, Call call, RateLimitRetry options = {})
    -> std::invoke_result_t<Call&> {
    for (int attempt = 0;; ++attempt) {
        std::chrono::milliseconds wait{0};
        try {
            auto task = call();
            auto value = co_await std::move(task);
            co_return value;
        } catch (const LlmException& error) {
            if (error.statusCode() != 429 || attempt >= options.retries) {
                throw;
            }
            wait = error.retryAfter() ? std::chrono::milliseconds(*error.retryAfter())
                                      : options.fallbackWait;
            if (wait > options.maxWait) {
                throw;
            }
        }
        co_await sleeper->sleep(wait);
    }
}

using AiJson = nlohmann::ordered_json;

AiJson aiObject(const QString& reply);
// The member `key` of an object, or null when absent or when `object` is no object.
const AiJson& aiMember(const AiJson& object, std::string_view key);
QString aiString(const AiJson& value);
QStringList aiStrings(const AiJson& value);
std::optional<double> aiNumber(const AiJson& value);
QStringList decodeStrings(const std::optional<QString>& stored);

}  // namespace tandiq
