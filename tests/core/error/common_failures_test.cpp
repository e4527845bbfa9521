/*
 * Checks how exceptions become the Failure values that features show. One function handles errors
 * shared by several features, guided by the texts and switches a feature passes in, and returns
 * nullopt for an error it leaves to the caller. Another turns an error that no case names into a
 * failure with the error's own words. Most tests are tables that pair an exception_ptr with the
 * expected failure.
 */
#include "core/error/common_failures.h"

#include <ostream>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "core/backend/backend_exceptions.h"
#include "core/database/sqlite/database_exception.h"
#include "core/error/exceptions.h"

namespace tandiq {

// GoogleTest finds this through argument-dependent lookup and uses it to print a failed
// comparison. It therefore stands in the namespace of Failure and not in the unnamed one below,
// where it would not be found.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << failureKindName(failure.kind()) << "(\"" << failure.message().toStdString() << "\")";
}

namespace {

// A feature that names every text and takes every optional common case.
const CommonFailureTexts kEveryCase{
    .rateLimited = QStringLiteral("busy"),
    .signInExpired = QStringLiteral("expired"),
    .refusedPrefix = QStringLiteral("refused: "),
    .databaseErrors = true,
    .signInServiceRefusal = SignInServiceRefusal::SignInExpired,
};

// A feature that names no text and takes no optional common case.
const CommonFailureTexts kNoCase{};

// The name is printed when the row fails. A failure of nullopt means that the error is not taken
// as a common case under these texts.
struct CommonCase {
    const char* name;
    std::exception_ptr error;
    CommonFailureTexts texts;
    std::optional<Failure> failure;
};

TEST(CommonFailuresTest, EachCommonErrorReadsInTheFeaturesTexts) {
    // These two copies of kNoCase differ from it in one switch, so their rows show the effect of
    // that switch without a sign-in text.
    CommonFailureTexts serviceMessage = kNoCase;
    serviceMessage.signInServiceRefusal = SignInServiceRefusal::ServiceMessage;
    CommonFailureTexts expiredWithoutText = kNoCase;
    expiredWithoutText.signInServiceRefusal = SignInServiceRefusal::SignInExpired;
    // Takes the exception by its concrete type, so the pointer holds exactly that type and not a
    // sliced base.
    const auto error = [](auto exception) { return std::make_exception_ptr(exception); };
    // The same error appears with and without a text to show the fallback: status 401 gives
    // AuthFailure "expired" under kEveryCase, but ServerFailure "AI error: no" under kNoCase. A
    // refused write follows the same switch as a database error, and the thrown 42 stands for a
    // value that is no exception at all.
    const std::vector<CommonCase> cases = {
        {"AI 401 with a sign-in text", error(LlmException(401, "no")), kEveryCase,
         AuthFailure("expired")},
        {"AI 403 with a sign-in text", error(LlmException(403, "no")), kEveryCase,
         AuthFailure("expired")},
        {"AI 401 without a sign-in text", error(LlmException(401, "no")), kNoCase,
         ServerFailure("AI error: no")},
        {"AI 429 with a rate-limit text", error(LlmException(429, "slow")), kEveryCase,
         QuotaFailure("busy")},
        {"AI 429 without a rate-limit text", error(LlmException(429, "slow")), kNoCase,
         ServerFailure("AI error: slow")},
        {"AI 500 with the feature's prefix", error(LlmException(500, "down")), kEveryCase,
         ServerFailure("refused: down")},
        {"transport error", error(SocketException("reset")), kNoCase, NetworkFailure()},
        {"database error taken", error(DatabaseException("disk full")), kEveryCase,
         StorageFailure("Database error: disk full")},
        {"database error not taken", error(DatabaseException("disk full")), kNoCase, std::nullopt},
        {"refused write taken", error(InvalidDataException("no title")), kEveryCase,
         StorageFailure("Database error: no title")},
        {"refused write not taken", error(InvalidDataException("no title")), kNoCase, std::nullopt},
        {"sign-in service as expired", error(AuthApiException("gone")), kEveryCase,
         AuthFailure("expired")},
        {"sign-in service as expired without a text", error(AuthApiException("gone")),
         expiredWithoutText, AuthFailure("gone")},
        {"sign-in service as its message", error(AuthApiException("gone")), serviceMessage,
         AuthFailure("gone")},
        {"sign-in service not taken", error(AuthApiException("gone")), kNoCase, std::nullopt},
        {"any other error", error(std::runtime_error("odd")), kEveryCase, std::nullopt},
        {"not an exception", std::make_exception_ptr(42), kEveryCase, std::nullopt},
    };
    for (const CommonCase& each : cases) {
        EXPECT_EQ(commonFailureOf(each.error, each.texts), each.failure) << each.name;
    }
}

// The failure is not optional here, since each of these errors must yield one.
struct UnknownCase {
    const char* name;
    std::exception_ptr error;
    Failure failure;
};

TEST(CommonFailuresTest, AnErrorNoCaseNamesReadsAsItsOwnText) {
    // The service error is expected to read as its toString() gives it, the other exceptions as
    // their bare message. A thrown int has no text, so a fixed one takes its place.
    const std::vector<UnknownCase> cases = {
        {"service error", std::make_exception_ptr(SpeechToTextException("mic gone")),
         UnknownFailure(SpeechToTextException("mic gone").toString())},
        {"database error", std::make_exception_ptr(DatabaseException("locked")),
         UnknownFailure("locked")},
        {"other exception", std::make_exception_ptr(std::runtime_error("odd")),
         UnknownFailure("odd")},
        {"not an exception", std::make_exception_ptr(42), UnknownFailure("Unknown error")},
    };
    for (const UnknownCase& each : cases) {
        EXPECT_EQ(unknownFailureOf(each.error), each.failure) << each.name;
    }
}

TEST(CommonFailuresTest, AFeatureGivesAnErrorNoCaseNamesItsOwnWordsAndKind) {
    // The prefix goes before the error's text, and "unknown" fills in where there is none, so 42
    // reads as "Something went wrong: unknown error".
    const UnknownFailureTexts texts{.prefix = "Something went wrong: ", .unknown = "unknown error"};
    const std::vector<UnknownCase> cases = {
        {"other exception", std::make_exception_ptr(std::runtime_error("odd")),
         UnknownFailure("Something went wrong: odd")},
        {"not an exception", std::make_exception_ptr(42),
         UnknownFailure("Something went wrong: unknown error")},
    };
    for (const UnknownCase& each : cases) {
        EXPECT_EQ(unknownFailureOf(each.error, texts), each.failure) << each.name;
    }
    // The template argument picks the kind of failure. With no texts given the message stays bare:
    // "locked", without the "Database error: " that the common case puts in front.
    EXPECT_EQ(
        unknownFailureOf<StorageFailure>(std::make_exception_ptr(DatabaseException("locked"))),
        StorageFailure("locked"));
}

// Takes the exception itself, not a pointer to it, and words it like the database rows of the
// first table.
TEST(CommonFailuresTest, ADatabaseErrorReadsAsAStorageFailureWithItsText) {
    EXPECT_EQ(databaseFailureOf(DatabaseException("constraint failed")),
              StorageFailure("Database error: constraint failed"));
}

}  // namespace
}  // namespace tandiq
