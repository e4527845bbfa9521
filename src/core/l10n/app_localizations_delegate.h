#pragma once

#include <QString>
#include <memory>
#include <stdexcept>

#include "core/l10n/app_localizations.h"

namespace tandiq {

// Raised when the message table is asked for a language it does not have.
class UnsupportedLocaleError : public std::runtime_error {
public:
    explicit UnsupportedLocaleError(const QString& locale);
};

// The loader through which a localisation scope obtains the message table.
class AppLocalizationsDelegate {
public:
    // True exactly when the tag's language, in its canonical form, is English;
    // deprecated codes of other languages ("iw", "in") never match.
    static bool isSupported(const QString& localeTag);

    // The English table, at once. Any other language raises
    // UnsupportedLocaleError naming the locale.
    static std::shared_ptr<const AppLocalizations> load(const QString& localeTag);

    // The table never changes while the application runs.
    static bool shouldReload() { return false; }
};

}  // namespace tandiq
