/*
 * Pins how an ErrorChange turns the error on display into the next one: a default change clears
 * it, a text replaces it, and keep() hands the old value through, even when nothing was shown.
 */
#include "core/error/error_change.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

const std::optional<QString> kShown = QStringLiteral("Could not save.");

TEST(ErrorChangeTest, AChangeClearsTheErrorUnlessItSetsOrKeepsOne) {
    EXPECT_EQ(ErrorChange().appliedTo(kShown), std::nullopt);
    EXPECT_EQ(ErrorChange(QStringLiteral("Offline.")).appliedTo(kShown),
              std::optional<QString>(QStringLiteral("Offline.")));
    EXPECT_EQ(ErrorChange::keep().appliedTo(kShown), kShown);
    EXPECT_EQ(ErrorChange::keep().appliedTo(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tandiq
