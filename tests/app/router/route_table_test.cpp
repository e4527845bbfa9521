/*
 * Checks which pages a location leads to, from the bottom of the stack to the top, whether they
 * belong in the shell, and which id and query value the top page receives. Each case is a text
 * that goes through Location::parse and then matchLocation, so the decoding and normalising of the
 * parser are part of what is tested.
 */
#include "app/router/route_table.h"

#include <gtest/gtest.h>

namespace tandiq {
namespace {

QStringList pagesOf(const RouteMatch& match) {
    QStringList pages;
    for (const PageMatch& page : match.pages)
        pages << page.page;
    return pages;
}

// A key is the path up to that page, without the query: /practice/session/7?minutes=15 gives
// /practice and /practice/session/7.
QStringList keysOf(const RouteMatch& match) {
    QStringList keys;
    for (const PageMatch& page : match.pages)
        keys << page.key;
    return keys;
}

// A nested location brings its parents along: /practice/history/9 stacks three pages. A session
// sits directly on the practice home, because /practice/session without an id is no location of
// its own.
TEST(RouteTable, EveryLocationMapsToItsScreenAndParents) {
    const struct {
        const char* location;
        bool inShell;
        QStringList pages;
        QStringList keys;
    } cases[] = {
        {"/sign-in", false, {"SignInPage"}, {"/sign-in"}},
        {"/mode", false, {"ModePickerPage"}, {"/mode"}},
        {"/", true, {"LiveAssistPage"}, {"/"}},
        {"/practice", true, {"PracticeHomePage"}, {"/practice"}},
        {"/practice/session/7?minutes=15",
         true,
         {"PracticeHomePage", "PracticeSessionPage"},
         {"/practice", "/practice/session/7"}},
        {"/practice/topics",
         true,
         {"PracticeHomePage", "TopicsPage"},
         {"/practice", "/practice/topics"}},
        {"/practice/history",
         true,
         {"PracticeHomePage", "PracticeHistoryPage"},
         {"/practice", "/practice/history"}},
        {"/practice/history/9",
         true,
         {"PracticeHomePage", "PracticeHistoryPage", "PracticeDayPage"},
         {"/practice", "/practice/history", "/practice/history/9"}},
        {"/profile", true, {"ProfilePage"}, {"/profile"}},
        {"/history", true, {"HistoryPage"}, {"/history"}},
        {"/history/12", true, {"HistoryPage", "SessionDetailPage"}, {"/history", "/history/12"}},
    };
    for (const auto& c : cases) {
        const auto match = matchLocation(Location::parse(c.location));
        // Stops the test on a missing match, since the lines below dereference it.
        ASSERT_TRUE(match.has_value()) << c.location;
        EXPECT_EQ(match->inShell, c.inShell) << c.location;
        EXPECT_EQ(pagesOf(*match), c.pages) << c.location;
        EXPECT_EQ(keysOf(*match), c.keys) << c.location;
    }
}

// The whole path has to match. A missing id, as in /practice/session, or a segment too many, as in
// /profile/1, gives no match and does not fall back to the parent page.
TEST(RouteTable, UnknownLocationsMatchNothing) {
    for (const char* location :
         {"/nowhere", "/practice/session", "/practice/unknown", "/history/1/2", "/sign-in/x",
          "/practice/history/1/2", "/profile/1"}) {
        EXPECT_FALSE(matchLocation(Location::parse(location)).has_value()) << location;
    }
}

// A bad id doesn't prevent the match; the page gets -1. %2B8 is decoded to +8 and gives 8,
// 99999999999999999999 exceeds qint64 and gives -1, and a negative number such as -3 passes
// unchanged.
TEST(RouteTable, IdsAreWholeNumbersWithAFallback) {
    const struct {
        const char* location;
        qint64 id;
    } cases[] = {
        {"/practice/session/4?minutes=20", 4},  {"/practice/session/4", 4},
        {"/practice/session/x?minutes=10", -1}, {"/practice/session/-3", -3},
        {"/practice/session/%2B8", 8},          {"/history/abc", -1},
        {"/history/99999999999999999999", -1},  {"/practice/history/5", 5},
    };
    for (const auto& c : cases) {
        const auto match = matchLocation(Location::parse(c.location));
        ASSERT_TRUE(match.has_value()) << c.location;
        // The last page is the top of the stack, the one whose part of the path holds the id.
        EXPECT_EQ(match->pages.last().id(), c.id) << c.location;
    }
}

// The query reaches the page as written; a parameter given twice counts with
// its last value.
TEST(RouteTable, QueryValuesAreTheLastGiven) {
    const struct {
        const char* location;
        std::optional<QString> minutes;
    } cases[] = {
        {"/practice/session/4?minutes=20", QStringLiteral("20")},
        {"/practice/session/4", std::nullopt},
        {"/practice/session/4?minutes=abc", QStringLiteral("abc")},
        {"/practice/session/4?minutes=10&minutes=40", QStringLiteral("40")},
    };
    for (const auto& c : cases) {
        const auto match = matchLocation(Location::parse(c.location));
        ASSERT_TRUE(match.has_value()) << c.location;
        // A missing parameter gives no value, while abc is handed on as text, so making sense of
        // it is left to whoever reads it.
        EXPECT_EQ(match->pages.last().queryValue(QStringLiteral("minutes")), c.minutes)
            << c.location;
    }
}

}  // namespace
}  // namespace tandiq
