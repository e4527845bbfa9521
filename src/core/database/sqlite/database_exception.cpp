#include "core/database/sqlite/database_exception.h"

namespace tandiq {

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

InvalidDataException::InvalidDataException(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8()) {}

}  // namespace tandiq
