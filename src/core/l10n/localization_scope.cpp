/*
 * Keeps one message table per QML engine by storing it in a direct child object that `of` finds by
 * type.
 */
#include "core/l10n/localization_scope.h"

#include <QQmlEngine>

#include "core/l10n/app_localizations_delegate.h"

namespace tandiq {

LocalizationScope::LocalizationScope(std::shared_ptr<const AppLocalizations> table, QObject* parent)
    : QObject(parent), table_(std::move(table)) {}

LocalizationScope* LocalizationScope::install(QQmlEngine& engine, const QString& localeTag) {
    // Load before deleting: if this throws, the engine keeps its existing scope.
    auto table = AppLocalizationsDelegate::load(localeTag);
    if (auto* existing = of(engine)) {
        delete existing;
    }
    return new LocalizationScope(std::move(table), &engine);
}

LocalizationScope* LocalizationScope::of(const QQmlEngine& engine) {
    return engine.findChild<LocalizationScope*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace tandiq
