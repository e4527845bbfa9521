/*
 * Composes the messages of the database errors and sorts SQLite codes into unreadable files and
 * other failures. Each base exception keeps its message twice, as a QString and as UTF-8.
 */
#include "core/database/sqlite/database_exception.h"

#include <sqlite3.h>

namespace tandiq {

// The UTF-8 copy is made here so that what() can return a pointer that lives as long as the
// exception, without converting or throwing.
DatabaseException::DatabaseException(QString message, int sqliteCode)
    : message_(std::move(message)), sqliteCode_(sqliteCode), utf8_(message_.toUtf8()) {}

NewerSchemaException::NewerSchemaException(const QString& path, int fileVersion,
                                           int supportedVersion)
    : DatabaseException(
          QStringLiteral("The database file %1 has schema version %2, which is newer than this "
                         "build supports (version %3). It was written by a newer version of the "
                         "application and has been left unchanged; update the application to "
                         "open it.")
              .arg(path)
              .arg(fileVersion)
              .arg(supportedVersion)),
      fileVersion_(fileVersion) {}

UnreadableDatabaseException::UnreadableDatabaseException(const QString& path, const QString& reason,
                                                         int sqliteCode)
    : DatabaseException(
          QStringLiteral("The database file %1 cannot be read: %2. It has been left unchanged.")
              .arg(path, reason),
          sqliteCode),
      path_(path),
      reason_(reason) {}

bool UnreadableDatabaseException::isUnreadable(int sqliteCode) {
    // The low byte is the primary code: an extended read error, 266, becomes 10, which is
    // SQLITE_IOERR.
    switch (sqliteCode & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
            return true;
        // A busy or locked file lands here: it may well be readable later.
        default:
            return false;
    }
}

InvalidDataException::InvalidDataException(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()) {}

}  // namespace tandiq
