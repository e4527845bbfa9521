#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "core/l10n/app_localizations.h"

class QQmlEngine;

namespace tandiq {

// The message table of one QML engine. The application root installs it
// before loading any screen; QML's AppLocalizations singleton reads it.
class LocalizationScope : public QObject {
    Q_OBJECT

public:
    // Loads the table for `localeTag` through AppLocalizationsDelegate and
    // makes it the engine's table (raises UnsupportedLocaleError for a
    // language the table does not have).
    static LocalizationScope* install(QQmlEngine& engine,
                                      const QString& localeTag = QStringLiteral("en"));

    // The engine's scope, or null when none was installed.
    static LocalizationScope* of(const QQmlEngine& engine);

    const std::shared_ptr<const AppLocalizations>& table() const { return table_; }

private:
    LocalizationScope(std::shared_ptr<const AppLocalizations> table, QObject* parent);

    std::shared_ptr<const AppLocalizations> table_;
};

}  // namespace tandiq
