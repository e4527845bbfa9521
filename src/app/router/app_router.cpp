/*
 * Turns a requested location into the pages on show. A call to go(), a change in the sources and a
 * page's goRequested signal all end in navigate(), which follows the redirects, matches the route
 * table and then updates the root page and the shell's stack. location_ and errorReason_ are set
 * before the pages change, so handlers of the page signals read the new values. The shell's stack
 * holds pages only while the shell is the root page.
 */
#include "app/router/app_router.h"

#include <QQmlEngine>

#include "core/async/detach.h"
#include "core/di/service_scope.h"

namespace tandiq {

AppRouter::AppRouter(std::shared_ptr<RouterSources> sources,
                     std::shared_ptr<const PageRegistry> pages, QObject* parent)
    : QObject(parent),
      sources_(std::move(sources)),
      pages_(std::move(pages)),
      shellPages_(new PageStackModel(this)) {
    // Queued: the page that asks stays whole until its own handler has run.
    connect(shellPages_, &PageStackModel::goRequested, this, &AppRouter::go, Qt::QueuedConnection);
    refreshSubscription_ = sources_->changes().listen([this](const Unit&) { refresh(); });
    // Every outcome of navigate() shows some root page, so rootPage() is not null once the
    // constructor returns.
    navigate(QStringLiteral("/"));
}

AppRouter::~AppRouter() {
    // The listener captures `this` and must not outlive the router. A destructor cannot await, so
    // the cancelling task is detached.
    detach(refreshSubscription_.cancel());
    shellPages_->clear();
    if (rootPage_) {
        rootPage_->close();
    }
}

AppRouter* AppRouter::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "Router");
    if (!locator) {
        return nullptr;
    }
    AppRouter* router = locator->get<AppRouter>().get();
    // A shared_ptr already owns the router, so an engine that took it for its own and deleted it
    // would free it twice.
    QQmlEngine::setObjectOwnership(router, QQmlEngine::CppOwnership);
    return router;
}

void AppRouter::go(const QString& location) {
    navigate(location);
}

void AppRouter::refresh() {
    // location_ holds the target after redirects, not the location first asked for. If the same
    // pages match again, their scopes stay open and keep their state.
    navigate(location_.toString());
}

const PageSpec* AppRouter::specFor(const QString& page) const {
    return pages_ ? pages_->find(page) : nullptr;
}

void AppRouter::navigate(const QString& requested) {
    Location target = Location::parse(requested);
    // Read once, so that every hop of one navigation is judged by the same state.
    const RedirectState state = sources_->read();
    int redirects = 0;
    while (const std::optional<QString> next = redirectFor(state, target.path)) {
        // Five hops are followed; a sixth shows the error page for the target of the fifth. A
        // redirect is a bare path, so the query is lost: signed out, "/history?x=1" becomes
        // "/sign-in".
        if (++redirects > kRedirectLimit) {
            showError(target, ErrorReason::RedirectLoop);
            return;
        }
        target = Location::parse(*next);
    }

    const std::optional<RouteMatch> match = matchLocation(target);
    if (!match) {
        showError(target, ErrorReason::NotFound);
        return;
    }
    // Compared before location_ is overwritten, while the signal waits until the pages are in
    // place. The query counts too, so a new query on the same path is a change.
    const bool locationChanged = !(target == location_);
    location_ = target;
    errorReason_ = ErrorReason::None;
    if (match->inShell) {
        // The key "shell" is the same for every shell location, so moving between them keeps one
        // HomeShell scope and changes just the stack inside it.
        showRoot(PageMatch{kShellPage, QStringLiteral("shell"), {}, target.query});
        shellPages_->show(match->pages, [this](const QString& page) { return specFor(page); });
    } else {
        shellPages_->clear();
        showRoot(match->pages.last());
    }
    if (locationChanged) {
        Q_EMIT this->locationChanged();
    }
}

void AppRouter::showRoot(const PageMatch& match) {
    if (rootPage_ && rootPage_->key() == match.key && rootPage_->page() == match.page) {
        return;
    }
    // rootPage_ already points to the new scope when the signal goes out, so views can let go of
    // the old one before it closes.
    PageScope* leaving = rootPage_;
    rootPage_ = new PageScope(match, specFor(match.page), this);
    connect(rootPage_, &PageScope::goRequested, this, &AppRouter::go, Qt::QueuedConnection);
    Q_EMIT rootPageChanged();
    if (leaving) {
        leaving->close();
        leaving->deleteLater();
    }
}

void AppRouter::showError(const Location& location, ErrorReason reason) {
    const bool locationChanged = !(location == location_);
    location_ = location;
    errorReason_ = reason;
    shellPages_->clear();
    // The location is part of the key, so a second unknown location replaces the error page of the
    // first and does not reuse it.
    showRoot(
        PageMatch{kErrorPage, QStringLiteral("error:") + location.toString(), {}, location.query});
    if (locationChanged) {
        Q_EMIT this->locationChanged();
    }
}

}  // namespace tandiq
