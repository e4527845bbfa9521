/*
 * Keeps the shell's QML properties in step with three sources: the router's location, the held
 * mode and the sign-in state. A change of location or mode runs showLocation, which rebuilds the
 * entries and then the selection; a sign-in change runs showUser. QML calls go with an index into
 * those same entries, which leads back to the router and so to showLocation again.
 */
#include "app/shell/qml_shell.h"

#include <QJSEngine>
#include <QQmlEngine>

#include "app/mode/mode_for_location.h"
#include "app/router/app_router.h"
#include "core/di/service_scope.h"
#include "core/l10n/localization_scope.h"

namespace tandiq::qml {

Shell::Shell(std::shared_ptr<const AppLocalizations> texts, AppRouter* router,
             std::shared_ptr<AppModeCubit> mode, std::shared_ptr<AuthCubit> signIn, QObject* parent)
    : QObject(parent),
      texts_(std::move(texts)),
      router_(router),
      mode_(std::move(mode), [this](const auto&) { showLocation(); }),
      signIn_(std::move(signIn), [this](const AuthState& state) { showUser(state); }) {
    connect(router_, &AppRouter::locationChanged, this, &Shell::showLocation);
    // The connection reports only later changes, so the current location and user are read once
    // here.
    showLocation();
    showUser(signIn_.state());
}

Shell* Shell::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    LocalizationScope* texts = qmlEngine ? LocalizationScope::of(*qmlEngine) : nullptr;
    if (!texts) {
        // The error is raised in the JavaScript engine, so QML sees why it gets no singleton.
        jsEngine->throwError(
            QStringLiteral("Shell needs the message table of a localisation scope."));
        return nullptr;
    }
    ServiceLocator* locator = ServiceScope::locatorFor(qmlEngine, jsEngine, "Shell");
    if (!locator) {
        return nullptr;
    }
    return new Shell(texts->table(), locator->get<AppRouter>().get(), locator->get<AppModeCubit>(),
                     locator->get<AuthCubit>());
}

void Shell::showLocation() {
    if (!router_) {
        return;
    }
    const QString location = router_->path();
    // The entries come first, because the index below is searched in the new list. When a mode
    // change swaps the list but the index stays 0, no index signal is sent; the model reports the
    // changed rows itself.
    destinations_.setEntries(destinationsFor(modeForLocation(location, mode_.state()), *texts_));
    const int selected = tandiq::selectedIndex(destinations_.entries(), location);
    if (selected != selectedIndex_) {
        selectedIndex_ = selected;
        Q_EMIT selectedIndexChanged();
    }
}

void Shell::showUser(const AuthState& state) {
    const QString text =
        state.user ? displayTextFor(true, state.user->name, state.user->email) : QString();
    if (text != displayText_) {
        displayText_ = text;
        Q_EMIT displayTextChanged();
    }
}

void Shell::go(int index) {
    // The router is held by a QPointer, which turns null when the router is destroyed; the call
    // then does nothing.
    if (router_) {
        router_->go(goTarget(destinations_.entries(), index));
    }
}

QString Shell::avatarLetter(const QString& displayText) const {
    return avatarLetterFor(displayText);
}

}  // namespace tandiq::qml
