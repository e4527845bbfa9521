#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include <QCoroTask>

#include "app/router/location.h"
#include "app/router/page_stack_model.h"
#include "app/router/redirect.h"
#include "app/router/route_table.h"
#include "app/router/router_sources.h"
#include "core/async/stream.h"
#include "core/error/result.h"
#include "core/navigation/page_registry.h"
#include "core/navigation/page_scope.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq {

// The application's one router. It maps every location to its screen, frames
// the signed-in pages in the home shell with a stack of their own, makes
// each page's scope (and state holder) when the page shows and closes it
// when the page leaves, and sends the user where they belong: the redirect
// runs on every navigation and whenever a source changes. The first location
// is "/".
class AppRouter : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Router)
    QML_SINGLETON
    Q_PROPERTY(QString location READ location NOTIFY locationChanged)
    Q_PROPERTY(QString path READ path NOTIFY locationChanged)
    Q_PROPERTY(tandiq::PageScope* rootPage READ rootPage NOTIFY rootPageChanged)
    Q_PROPERTY(tandiq::PageStackModel* shellPages READ shellPages CONSTANT)
    Q_PROPERTY(ErrorReason errorReason READ errorReason NOTIFY rootPageChanged)
    Q_PROPERTY(QString errorLocation READ errorLocation NOTIFY rootPageChanged)

public:
    // Why the error page is shown; its text comes from the message table.
    enum class ErrorReason { None, NotFound, RedirectLoop };
    Q_ENUM(ErrorReason)

    // Redirects followed for one navigation before the router gives up and
    // shows its error page.
    static constexpr int kRedirectLimit = 5;
    static inline const QString kShellPage = QStringLiteral("HomeShell");
    static inline const QString kErrorPage = QStringLiteral("RouteErrorPage");

    AppRouter(std::shared_ptr<RouterSources> sources, std::shared_ptr<const PageRegistry> pages,
              QObject* parent = nullptr);
    ~AppRouter() override;

    // The router of the engine's service scope (C++ keeps ownership).
    static AppRouter* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QString location() const { return location_.toString(); }
    QString path() const { return location_.path; }
    // The page of the root navigator: a stand-alone page, the shell (its
    // pages in shellPages) or the error page.
    PageScope* rootPage() const { return rootPage_; }
    PageStackModel* shellPages() const { return shellPages_; }

    // Goes to `location` (a path with an optional query), after the redirect.
    Q_INVOKABLE void go(const QString& location);
    // Evaluates the redirect again for the current location.
    Q_INVOKABLE void refresh();

    QCoro::Task<> beforeModePick() const { return sources_->beforeModePick(); }

    // Why the error page is shown (None otherwise), and for which location.
    ErrorReason errorReason() const { return errorReason_; }
    QString errorLocation() const {
        return errorReason_ == ErrorReason::None ? QString() : location_.toString();
    }

Q_SIGNALS:
    void locationChanged();
    void rootPageChanged();

private:
    void navigate(const QString& requested);
    void showRoot(const PageMatch& match);
    void showError(const Location& location, ErrorReason reason);
    const PageSpec* specFor(const QString& page) const;

    std::shared_ptr<RouterSources> sources_;
    std::shared_ptr<const PageRegistry> pages_;
    Location location_;
    PageScope* rootPage_ = nullptr;
    PageStackModel* shellPages_;
    Subscription refreshSubscription_;
    ErrorReason errorReason_ = ErrorReason::None;
};

}  // namespace tandiq
