#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "app/router/location.h"

namespace tandiq {

// One route: its own path as declared (nested routes relative to their
// parent), the screen it shows, and its nested routes.
struct RouteDefinition {
    QString path;
    QString page;
    QList<RouteDefinition> children;
};

// The application's routes: "/sign-in" and "/mode" stand alone; every other
// route is a child of the one shell route, which frames its pages in the
// home shell.
struct RouteTable {
    QList<RouteDefinition> topLevel;
    QList<RouteDefinition> inShell;
};

const RouteTable& appRoutes();

// One page of a matched location: the screen, its key (the location it was
// matched at, with parameters filled in), its path parameters and the
// location's query.
struct PageMatch {
    QString page;
    QString key;
    QMap<QString, QString> pathParameters;
    QList<QPair<QString, QString>> query;

    // The path parameter "id" as a whole number; -1 names no row.
    qint64 id() const;
    // The query parameter "minutes" as a whole number; 30 when absent or not one.
    qint64 minutes() const;

    bool operator==(const PageMatch&) const = default;
};

// What a location shows: either one page on its own, or the shell with the
// stack of pages of the matched route and its parents (the last on top).
struct RouteMatch {
    bool inShell = false;
    QList<PageMatch> pages;
};

// None when no route serves the location.
std::optional<RouteMatch> matchLocation(const Location& location,
                                        const RouteTable& routes = appRoutes());

}  // namespace tandiq
