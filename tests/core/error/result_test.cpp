/*
 * Covers Result, which holds either a value or a Failure, and VoidResult for operations that have
 * nothing to return. Two small functions produce both sides through implicit conversion, and the
 * tests then read, branch on, transform and empty the results. Reading the side that is not there
 * throws, so callers ask isOk() or isFailure() first, or use valueOr() or fold().
 */
#include "core/error/result.h"

#include <string>

#include <gtest/gtest.h>
#include <QString>

namespace tandiq {
namespace {

// The border lies between 0 and 1: 0 and below become a ValidationFailure, 1 and above the value
// itself.
Result<int> parsePositive(int value) {
    if (value <= 0) {
        return ValidationFailure("not positive");
    }
    return value;
}

VoidResult save(bool works) {
    if (!works) {
        return StorageFailure("disk full");
    }
    // Success still needs something to hold, and unit is that placeholder value.
    return unit;
}

TEST(ResultTest, HoldsAValueOrAFailure) {
    const Result<int> ok = parsePositive(3);
    // ASSERT rather than EXPECT, because value() below would throw on the wrong side and hide the
    // real cause.
    ASSERT_TRUE(ok.isOk());
    EXPECT_FALSE(ok.isFailure());
    EXPECT_EQ(ok.value(), 3);

    const Result<int> failed = parsePositive(-1);
    ASSERT_TRUE(failed.isFailure());
    EXPECT_EQ(failed.failure().kind(), FailureKind::Validation);
    EXPECT_EQ(failed.failure().message(), QString("not positive"));
}

TEST(ResultTest, ReadingTheWrongSideThrows) {
    EXPECT_THROW((void)parsePositive(0).value(), BadResultAccess);
    EXPECT_THROW((void)parsePositive(1).failure(), BadResultAccess);
}

TEST(ResultTest, ValueOrFallsBackOnlyForAFailure) {
    EXPECT_EQ(parsePositive(4).valueOr(9), 4);
    EXPECT_EQ(parsePositive(-4).valueOr(9), 9);
}

TEST(ResultTest, FoldBranchesOnTheSide) {
    const auto describe = [](const Result<int>& result) {
        // Both branches must give the same type, here std::string, since fold() returns the result
        // of whichever one runs.
        return result.fold([](const Failure& f) { return "failed: " + f.message().toStdString(); },
                           [](int v) { return "value " + std::to_string(v); });
    };
    EXPECT_EQ(describe(parsePositive(2)), "value 2");
    EXPECT_EQ(describe(parsePositive(0)), "failed: not positive");
}

TEST(ResultTest, MapTransformsTheValueAndKeepsTheFailure) {
    const Result<QString> text = parsePositive(5).map([](int v) { return QString::number(v); });
    EXPECT_EQ(text.value(), QString("5"));
    // The value type changes from int to QString, yet the failure passes over unchanged; the
    // function is not needed for it.
    const Result<QString> failed = parsePositive(0).map([](int v) { return QString::number(v); });
    EXPECT_EQ(failed.failure(), Failure(ValidationFailure("not positive")));
}

TEST(ResultTest, OperationsWithoutValueReturnUnit) {
    EXPECT_TRUE(save(true).isOk());
    EXPECT_EQ(save(true).value(), unit);
    EXPECT_EQ(save(false).failure().message(), QString("disk full"));
    EXPECT_EQ(save(true), VoidResult(unit));
    EXPECT_NE(save(false), VoidResult(unit));
}

TEST(ResultTest, MoveOnlyValuesCanBeTakenOut) {
    Result<std::unique_ptr<int>> owned = std::make_unique<int>(7);
    // std::move makes value() run on an rvalue, so the pointer can be moved out; a unique_ptr
    // cannot be copied from an lvalue.
    std::unique_ptr<int> taken = std::move(owned).value();
    EXPECT_EQ(*taken, 7);
}

}  // namespace
}  // namespace tandiq
