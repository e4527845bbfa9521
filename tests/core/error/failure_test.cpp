/*
 * Checks that the specific failures keep their kind and message once they are held as a plain
 * Failure, which is how callers pass them around in a result. Equality rests on both parts, and
 * failureKindName() turns the kind back into the name of the specific failure.
 */
#include "core/error/failure.h"

#include <vector>

#include <gtest/gtest.h>

namespace tandiq {
namespace {

struct KindCase {
    // Held by value as Failure, so a row has already gone through the conversion under test before
    // the loop copies it again.
    Failure failure;
    FailureKind kind;
    QString message;
    // Expected result of failureKindName(), and also the label that tells which row failed.
    const char* name;
};

TEST(FailureTest, EachKindKeepsItsKindAndMessageWhenCopiedAsFailure) {
    const std::vector<KindCase> cases = {
        {UnknownFailure("boom"), FailureKind::Unknown, "boom", "UnknownFailure"},
        {ValidationFailure("empty answer"), FailureKind::Validation, "empty answer",
         "ValidationFailure"},
        {StorageFailure("disk"), FailureKind::Storage, "disk", "StorageFailure"},
        {AudioFailure("mic"), FailureKind::Audio, "mic", "AudioFailure"},
        {AuthFailure("Your sign-in expired. Sign out and sign in again."), FailureKind::Auth,
         "Your sign-in expired. Sign out and sign in again.", "AuthFailure"},
        {ServerFailure("AI error: oops"), FailureKind::Server, "AI error: oops", "ServerFailure"},
        {QuotaFailure("Too many requests"), FailureKind::Quota, "Too many requests",
         "QuotaFailure"},
        {NetworkFailure(), FailureKind::Network, "No internet connection.", "NetworkFailure"},
    };
    for (const KindCase& each : cases) {
        const Failure copy = each.failure;
        EXPECT_EQ(copy.kind(), each.kind) << each.name;
        EXPECT_EQ(copy.message(), each.message) << each.name;
        EXPECT_STREQ(failureKindName(copy.kind()), each.name);
    }
}

TEST(FailureTest, NetworkFailureAlwaysReadsNoInternetConnection) {
    EXPECT_EQ(NetworkFailure().message(), QString("No internet connection."));
    EXPECT_EQ(NetworkFailure(), NetworkFailure());
}

TEST(FailureTest, FailuresAreEqualOnlyWithTheSameKindAndMessage) {
    // The three comparisons vary one part at a time: same kind and message, then only the kind
    // differs, then only the message. Neither part alone may decide.
    EXPECT_EQ(Failure(StorageFailure("x")), Failure(StorageFailure("x")));
    EXPECT_NE(Failure(StorageFailure("x")), Failure(AudioFailure("x")));
    EXPECT_NE(Failure(StorageFailure("x")), Failure(StorageFailure("y")));
}

}  // namespace
}  // namespace tandiq
