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

QStringList keysOf(const RouteMatch& match) {
    QStringList keys;
    for (const PageMatch& page : match.pages)
        keys << page.key;
    return keys;
}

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
        ASSERT_TRUE(match.has_value()) << c.location;
        EXPECT_EQ(match->inShell, c.inShell) << c.location;
        EXPECT_EQ(pagesOf(*match), c.pages) << c.location;
        EXPECT_EQ(keysOf(*match), c.keys) << c.location;
    }
}

TEST(RouteTable, UnknownLocationsMatchNothing) {
    for (const char* location :
         {"/nowhere", "/practice/session", "/practice/unknown", "/history/1/2", "/sign-in/x",
          "/practice/history/1/2", "/profile/1"}) {
        EXPECT_FALSE(matchLocation(Location::parse(location)).has_value()) << location;
    }
}

TEST(RouteTable, IdsAndMinutesAreWholeNumbersWithFallbacks) {
    const struct {
        const char* location;
        qint64 id;
        qint64 minutes;
    } cases[] = {
        {"/practice/session/4?minutes=20", 4, 20},
        {"/practice/session/4", 4, 30},
        {"/practice/session/4?minutes=abc", 4, 30},
        {"/practice/session/4?minutes=12.5", 4, 30},
        {"/practice/session/4?minutes=-5", 4, -5},
        {"/practice/session/4?minutes=10&minutes=40", 4, 40},
        {"/practice/session/x?minutes=10", -1, 10},
        {"/practice/session/-3", -3, 30},
        {"/practice/session/%2B8", 8, 30},
        {"/history/abc", -1, 30},
        {"/history/99999999999999999999", -1, 30},
        {"/practice/history/5", 5, 30},
    };
    for (const auto& c : cases) {
        const auto match = matchLocation(Location::parse(c.location));
        ASSERT_TRUE(match.has_value()) << c.location;
        EXPECT_EQ(match->pages.last().id(), c.id) << c.location;
        EXPECT_EQ(match->pages.last().minutes(), c.minutes) << c.location;
    }
}

}  // namespace
}  // namespace tandiq
