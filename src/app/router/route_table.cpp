/*
 * Declares the route tree and finds the chain of pages for a location. The path is cut into
 * segments and the routes are tried in declared order, depth first, the stand-alone ones before
 * those of the shell; the first that uses up every segment wins. Each level on the way adds a
 * page, so parents lie below their children. The router and the page stack compare the keys built
 * here to decide which open pages stay.
 */
#include "app/router/route_table.h"

#include <QUrl>

namespace tandiq {
namespace {

// Empty parts are dropped, so "/" has no segments and "//history" is the same as "/history".
QStringList segmentsOf(const QString& path) {
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

// Matches `route` (and, depth first, its children) against the segments
// from `index` on; on success appends one page per level to `pages`.
bool matchRoute(const RouteDefinition& route, const QStringList& segments, qsizetype index,
                const QString& parentKey, const Location& location, QMap<QString, QString> params,
                QList<PageMatch>& pages) {
    const QStringList own = segmentsOf(route.path);
    // Keeps segments[index + i] below within range. For "/practice/session" the route
    // "session/:id" needs two segments, finds one and fails.
    if (index + own.size() > segments.size()) {
        return false;
    }
    QString key = parentKey;
    for (qsizetype i = 0; i < own.size(); ++i) {
        const QString& pattern = own[i];
        const QString& actual = segments[index + i];
        if (pattern.startsWith(QLatin1Char(':'))) {
            // Decoded only after the split, so an encoded slash does not start a new segment:
            // "/history/a%2Fb" gives the id "a/b", while the key keeps "a%2Fb".
            params.insert(pattern.mid(1), QUrl::fromPercentEncoding(actual.toUtf8()));
        } else if (pattern != actual) {
            return false;
        }
        // Built from the actual segment and not the pattern, so "/history/7" and "/history/9" are
        // different pages.
        key += QLatin1Char('/') + actual;
    }
    // Reached by the "/" route, which has no segments of its own. Its children would get an empty
    // parent key again, or theirs would begin with "//".
    if (key.isEmpty()) {
        key = QStringLiteral("/");
    }
    const qsizetype next = index + own.size();
    PageMatch page{route.page, key, params, location.query};
    if (next == segments.size()) {
        pages.append(page);
        return true;
    }
    // For "/practice/history/7" the session and topics routes fail on their first segment, then
    // history matches and its ":id" takes "7". The result is PracticeHomePage, PracticeHistoryPage
    // and PracticeDayPage, bottom first. `params` is passed by value and `below` is new for each
    // child, so a failed branch leaves nothing behind.
    for (const RouteDefinition& child : route.children) {
        QList<PageMatch> below;
        if (matchRoute(child, segments, next, key == QStringLiteral("/") ? QString() : key,
                       location, params, below)) {
            pages.append(page);
            pages.append(below);
            return true;
        }
    }
    // Segments are left over and no child takes them, so the route fails as a whole even though
    // its own part matched.
    return false;
}

}  // namespace

const RouteTable& appRoutes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and can serve as matchLocation()'s default argument.
    static const RouteTable table{
        {
            {QStringLiteral("/sign-in"), QStringLiteral("SignInPage"), {}},
            {QStringLiteral("/mode"), QStringLiteral("ModePickerPage"), {}},
        },
        {
            {QStringLiteral("/"), QStringLiteral("LiveAssistPage"), {}},
            {QStringLiteral("/practice"),
             QStringLiteral("PracticeHomePage"),
             {
                 {QStringLiteral("session/:id"), QStringLiteral("PracticeSessionPage"), {}},
                 {QStringLiteral("topics"), QStringLiteral("TopicsPage"), {}},
                 {QStringLiteral("history"),
                  QStringLiteral("PracticeHistoryPage"),
                  {{QStringLiteral(":id"), QStringLiteral("PracticeDayPage"), {}}}},
             }},
            {QStringLiteral("/profile"), QStringLiteral("ProfilePage"), {}},
            {QStringLiteral("/history"),
             QStringLiteral("HistoryPage"),
             {{QStringLiteral(":id"), QStringLiteral("SessionDetailPage"), {}}}},
        },
    };
    return table;
}

std::optional<RouteMatch> matchLocation(const Location& location, const RouteTable& routes) {
    const QStringList segments = segmentsOf(location.path);
    for (const RouteDefinition& route : routes.topLevel) {
        QList<PageMatch> pages;
        if (matchRoute(route, segments, 0, QString(), location, {}, pages)) {
            return RouteMatch{false, pages};
        }
    }
    for (const RouteDefinition& route : routes.inShell) {
        QList<PageMatch> pages;
        if (matchRoute(route, segments, 0, QString(), location, {}, pages)) {
            return RouteMatch{true, pages};
        }
    }
    return std::nullopt;
}

}  // namespace tandiq
