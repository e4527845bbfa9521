/*
 * Maps user ids to database names and file names, refusing ids with characters outside a small
 * ASCII set.
 */
#include "core/database/scope/database_names.h"

namespace tandiq {

InvalidUserIdException::InvalidUserIdException()
    : std::invalid_argument(
          "The user id cannot name a database file: only letters, digits and \"-\" are "
          "allowed") {}

bool isValidUserId(const QString& userId) {
    if (userId.isEmpty()) {
        return false;
    }
    for (const QChar c : userId) {
        const char16_t code = c.unicode();
        // Explicit ranges keep this to ASCII; QChar::isLetter() would also admit letters such as
        // "é".
        const bool letter = (code >= u'a' && code <= u'z') || (code >= u'A' && code <= u'Z');
        const bool digit = code >= u'0' && code <= u'9';
        if (!letter && !digit && code != u'-') {
            return false;
        }
    }
    return true;
}

bool isValidDatabaseName(const QString& name) {
    const QString base = QString::fromLatin1(kSignedOutDatabaseName);
    if (name == base) {
        return true;
    }
    const QString prefix = base + QLatin1Char('_');
    // The base name plus a bare underscore leaves an empty id, which is refused, as is an id
    // containing another underscore.
    return name.startsWith(prefix) && isValidUserId(name.mid(prefix.size()));
}

QString databaseNameForUserId(const std::optional<QString>& userId) {
    const QString base = QString::fromLatin1(kSignedOutDatabaseName);
    // Only a missing id means signed out; a present but empty string fails the check below and
    // throws.
    if (!userId) {
        return base;
    }
    if (!isValidUserId(*userId)) {
        throw InvalidUserIdException();
    }
    return base + QLatin1Char('_') + *userId;
}

QString databaseFileName(const QString& name) {
    return name + QStringLiteral(".sqlite");
}

}  // namespace tandiq
