/*
 * Checks how practiceFailureOf turns a thrown error into the Failure the user sees, by kind and by
 * exact message. Rows carry their error as an exception_ptr, which lets one table hold unrelated
 * types, even a thrown int. A single parameterised body maps the error and compares both parts.
 */
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include "core/ai/ai_json.h"
#include "core/backend/backend_exceptions.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/format_exception.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/practice/data/practice_guard.h"
#include "qstring_printer.h"

namespace tandiq::test {
namespace {

struct GuardCase {
    const char* name;
    std::exception_ptr error;
    FailureKind kind;
    const char* message;
};

void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

// Gets a genuine parser error by feeding the JSON library malformed text, so the row tests the
// type that the library really throws.
std::exception_ptr jsonError() {
    try {
        const nlohmann::json value = nlohmann::json::parse("{oops");
        // Reached only if the parse succeeds, and null either way; the malformed input makes parse
        // throw first.
        return value.is_null() ? nullptr : nullptr;
    } catch (...) {
        // The returned pointer shares ownership of the exception, so the error outlives this
        // handler and can be mapped later.
        return std::current_exception();
    }
    return nullptr;
}

// The stored error has exactly the static type E, so pass the concrete exception. A reference to a
// base class would be sliced to that base.
template <class E>
std::exception_ptr as(E error) {
    return std::make_exception_ptr(std::move(error));
}

class PracticeGuardTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(PracticeGuardTest, MapsTheErrorToItsFailure) {
    const Failure failure = practiceFailureOf(GetParam().error);
    // The kind's name is added to the failure output because the bare enum value says little.
    EXPECT_EQ(failure.kind(), GetParam().kind) << failureKindName(failure.kind());
    EXPECT_EQ(failure.message(), QString::fromUtf8(GetParam().message));
}

// Shared by the rows for status 401, status 403 and the backend's own sign-in error, which must
// all read the same to the user.
const char* const kExpired = "Your sign-in expired. Sign out and sign in again.";
const char* const kUnreadable = "The AI reply was unreadable. Try again.";

// The status of an LlmException picks the kind: 401 and 403 give Auth, 429 gives Quota and 500
// gives Server. Some messages keep the original text, such as "boom", while the network row
// replaces "refused" with a fixed sentence. The int 42 has no what() to quote, so its message ends
// in "unknown error".
INSTANTIATE_TEST_SUITE_P(
    Table, PracticeGuardTest,
    ::testing::Values(
        GuardCase{"Refusal", as(PracticeInvalid(QStringLiteral("Type an answer, or Skip."))),
                  FailureKind::Validation, "Type an answer, or Skip."},
        GuardCase{"NoJson", as(FormatException(QStringLiteral("No JSON in the AI reply"))),
                  FailureKind::Unknown, kUnreadable},
        GuardCase{"MalformedJson", jsonError(), FailureKind::Unknown, kUnreadable},
        GuardCase{"Unauthorised", as(LlmException(401, QStringLiteral("Not signed in."))),
                  FailureKind::Auth, kExpired},
        GuardCase{"Forbidden", as(LlmException(403, QStringLiteral("no"))), FailureKind::Auth,
                  kExpired},
        GuardCase{"RateLimited", as(LlmException(429, QStringLiteral("slow down"))),
                  FailureKind::Quota, "The free AI limit is busy. Wait a few seconds and retry."},
        GuardCase{"ServerError", as(LlmException(500, QStringLiteral("boom"))), FailureKind::Server,
                  "AI error: boom"},
        GuardCase{"NoConnection", as(SocketException(QStringLiteral("refused"))),
                  FailureKind::Network, "No internet connection."},
        GuardCase{"Database", as(DatabaseException(QStringLiteral("disk I/O error"), 10)),
                  FailureKind::Storage, "Database error: disk I/O error"},
        GuardCase{"MissingSession", as(PracticeMissing()), FailureKind::Storage,
                  "That practice day no longer exists."},
        GuardCase{"BackendAuth", as(AuthApiException(QStringLiteral("refresh failed"))),
                  FailureKind::Auth, kExpired},
        GuardCase{"Anything", as(std::runtime_error("odd")), FailureKind::Unknown,
                  "Something went wrong: odd"},
        GuardCase{"NotAnException", as(42), FailureKind::Unknown,
                  "Something went wrong: unknown error"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tandiq::test
