/*
 * Gives QML the shell rules as stateless calls, with the localised texts as the only thing held.
 * The entries cross the border as lists of maps: destinations writes them, and selectedIndex and
 * goTarget read them back into NavigationEntry values before calling the shared functions. The
 * keys icon, label and path must therefore be the same in both directions.
 */
#include "app/shell/qml_shell_logic.h"

#include <QJSEngine>
#include <QQmlEngine>
#include <QVariantMap>

#include "app/mode/mode_for_location.h"
#include "app/mode/qml_app_mode.h"
#include "app/shell/home_shell_logic.h"
#include "core/l10n/localization_scope.h"

namespace tandiq {
namespace {

// A missing key gives an empty string, and no item is dropped, so positions match those of the QML
// list. An empty path matches a location that starts with a slash, but with length 0 it loses to a
// longer match.
QList<NavigationEntry> entriesOf(const QVariantList& list) {
    QList<NavigationEntry> entries;
    for (const QVariant& item : list) {
        const QVariantMap map = item.toMap();
        entries.append({map.value(QStringLiteral("icon")).toString(),
                        map.value(QStringLiteral("label")).toString(),
                        map.value(QStringLiteral("path")).toString()});
    }
    return entries;
}

// A number that is neither Live nor Practice counts as no held mode, which leaves the choice to
// modeForLocation.
std::optional<AppMode> heldModeOf(int value) {
    switch (value) {
        case QmlAppMode::Live:
            return AppMode::live;
        case QmlAppMode::Practice:
            return AppMode::practice;
        default:
            return std::nullopt;
    }
}

}  // namespace

QmlShellLogic::QmlShellLogic(std::shared_ptr<const AppLocalizations> texts, QObject* parent)
    : QObject(parent), texts_(std::move(texts)) {}

QmlShellLogic* QmlShellLogic::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    LocalizationScope* scope = qmlEngine ? LocalizationScope::of(*qmlEngine) : nullptr;
    if (!scope) {
        jsEngine->throwError(
            QStringLiteral("ShellLogic needs the message table of a localisation scope."));
        return nullptr;
    }
    return new QmlShellLogic(scope->table());
}

QVariantList QmlShellLogic::destinations(const QString& location, int heldMode) const {
    QVariantList list;
    const AppMode mode = modeForLocation(location, heldModeOf(heldMode));
    for (const NavigationEntry& entry : destinationsFor(mode, *texts_)) {
        list.append(QVariantMap{{QStringLiteral("icon"), entry.icon},
                                {QStringLiteral("label"), entry.label},
                                {QStringLiteral("path"), entry.path}});
    }
    return list;
}

int QmlShellLogic::selectedIndex(const QVariantList& entries, const QString& location) const {
    // The namespace is spelled out because the plain name would find this class's own method and
    // hide the free function.
    return tandiq::selectedIndex(entriesOf(entries), location);
}

QString QmlShellLogic::goTarget(const QVariantList& entries, int index) const {
    return tandiq::goTarget(entriesOf(entries), index);
}

QString QmlShellLogic::displayText(bool signedIn, const QString& name, const QString& email) const {
    return displayTextFor(signedIn, name, email);
}

QString QmlShellLogic::avatarLetter(const QString& displayText) const {
    return avatarLetterFor(displayText);
}

}  // namespace tandiq
