/*
 * Checks how sessionMinutes reads the minutes from a session page's query, by running a table of
 * queries through a page match whose other fields stay fixed.
 */
#include <gtest/gtest.h>

#include "core/navigation/page_match.h"
#include "features/practice/presentation/practice_pages.h"

namespace tandiq {
namespace {

PageMatch sessionAt(QList<QPair<QString, QString>> query) {
    return PageMatch{.page = QStringLiteral("PracticeSessionPage"),
                     .key = QStringLiteral("/practice/session/4"),
                     .pathParameters = {{QStringLiteral("id"), QStringLiteral("4")}},
                     .query = std::move(query)};
}

TEST(SessionMinutes, AreAWholeNumberWithAFallback) {
    const QString minutes = QStringLiteral("minutes");
    // A missing value, or one that is not a whole number, gives 30. A negative number passes
    // unchanged, and of two values the last counts: 10 then 40 gives 40.
    const struct {
        QList<QPair<QString, QString>> query;
        qint64 minutes;
    } cases[] = {
        {{{minutes, QStringLiteral("20")}}, 20},
        {{}, 30},
        {{{minutes, QStringLiteral("abc")}}, 30},
        {{{minutes, QStringLiteral("12.5")}}, 30},
        {{{minutes, QStringLiteral("-5")}}, -5},
        {{{minutes, QStringLiteral("10")}, {minutes, QStringLiteral("40")}}, 40},
        {{{QStringLiteral("other"), QStringLiteral("10")}}, 30},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sessionMinutes(sessionAt(c.query)), c.minutes);
    }
}

}  // namespace
}  // namespace tandiq
