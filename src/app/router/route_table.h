#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "app/router/location.h"
#include "core/navigation/page_match.h"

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
