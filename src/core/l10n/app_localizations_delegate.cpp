/*
 * Decides whether a locale tag can be served and hands out the English table. Both isSupported and
 * load reduce the tag with canonicalLanguage first, so they agree on every tag.
 */
#include "core/l10n/app_localizations_delegate.h"

#include <QLocale>

#include "core/l10n/app_localizations_en.h"

namespace tandiq {
namespace {

QString canonicalLanguage(const QString& localeTag) {
    const QLocale locale(localeTag);
    // QLocale falls back to the C locale for a tag it cannot parse; the empty result then matches
    // no language.
    if (locale.language() == QLocale::C) {
        return {};
    }
    return QLocale::languageToCode(locale.language());
}

}  // namespace

UnsupportedLocaleError::UnsupportedLocaleError(const QString& locale)
    : std::runtime_error(
          QStringLiteral("AppLocalizations has no messages for the locale \"%1\"; only English "
                         "(\"en\") is supported.")
              .arg(locale)
              .toStdString()) {}

bool AppLocalizationsDelegate::isSupported(const QString& localeTag) {
    return canonicalLanguage(localeTag) == QStringLiteral("en");
}

std::shared_ptr<const AppLocalizations> AppLocalizationsDelegate::load(const QString& localeTag) {
    const QString language = canonicalLanguage(localeTag);
    if (language != QStringLiteral("en")) {
        throw UnsupportedLocaleError(localeTag);
    }
    // The table gets the reduced code, not the caller's tag: "en_GB" yields a table whose
    // localeName is "en".
    return std::make_shared<AppLocalizationsEn>(language);
}

}  // namespace tandiq
