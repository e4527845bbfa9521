/*
 * Turns the exception that stopped start-up into text, logs it and shows it in a window made from
 * QML. The visual kit and the message table are installed here if needed, so the window does not
 * depend on how far start-up came. Without a window the engine is told to exit, as the user would
 * have nothing left to close.
 */
#include "app/root/startup_failure.h"

#include <QMetaObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtGlobal>

#include "core/database/sqlite/database_exception.h"
#include "core/l10n/app_localizations.h"
#include "core/l10n/localization_scope.h"
#include "core/ui/visual_kit.h"

namespace tandiq {
namespace {

const QUrl kFailureWindowUrl{QStringLiteral("qrc:/tandiq/Tandiq/Root/StartupFailureWindow.qml")};

void exitWithFailure(QQmlEngine& engine) {
    // Queued so that the signal goes out from the event loop: an application told to exit before
    // its loop runs ignores the request.
    QMetaObject::invokeMethod(
        &engine, [&engine] { Q_EMIT engine.exit(1); }, Qt::QueuedConnection);
}

}  // namespace

QString startupFailureText(std::exception_ptr error) {
    try {
        // `error` must not be null, since rethrowing a null exception_ptr is undefined. The first
        // matching handler wins, so the specific type stands before std::exception.
        std::rethrow_exception(error);
    } catch (const UnreadableDatabaseException& e) {
        return appMessages().appDataFileUnreadable(e.path(), e.reason());
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return appMessages().appUnknownError();
    }
}

QQuickWindow* showStartupFailure(QQmlEngine& engine, std::exception_ptr error) {
    const QString text = startupFailureText(error);
    qCritical().noquote() << "Start-up failed:" << text;

    // The failure may have come before the screens were installed.
    installVisualKit(engine);
    if (!LocalizationScope::of(engine)) {
        LocalizationScope::install(engine);
    }
    QQmlComponent component(&engine, kFailureWindowUrl);
    QObject* created = component.createWithInitialProperties({{QStringLiteral("message"), text}});
    auto* window = qobject_cast<QQuickWindow*>(created);
    if (!window) {
        qCritical().noquote() << "The start-up failure window could not be shown:"
                              << component.errorString();
        // `created` is not null here when the QML root is an object other than a window; deleting
        // null does nothing.
        delete created;
        exitWithFailure(engine);
        return nullptr;
    }
    // The engine as parent deletes the window with itself, and CppOwnership keeps the JavaScript
    // garbage collector from doing so earlier. The call below names QObject because QWindow's own
    // setParent hides it.
    QQmlEngine::setObjectOwnership(window, QQmlEngine::CppOwnership);
    window->QObject::setParent(&engine);
    return window;
}

}  // namespace tandiq
