#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

namespace tandiq {

// The database of nobody signed in; an account's database is "velvane_<user id>".
inline constexpr char kSignedOutDatabaseName[] = "velvane";

// A user id that cannot name a database file. Only letters, digits and "-" may
// reach a file name: the backend's ids are UUIDs, and anything else could leave
// the application-support folder or clash with another file.
class InvalidUserIdException : public std::invalid_argument {
public:
    InvalidUserIdException();
};

bool isValidUserId(const QString& userId);
// "velvane" or "velvane_<user id>" with a valid id.
bool isValidDatabaseName(const QString& name);
// The database name of a user (none: nobody signed in). Throws InvalidUserIdException.
QString databaseNameForUserId(const std::optional<QString>& userId);
// The file of a database name: the name followed by ".sqlite".
QString databaseFileName(const QString& name);

}  // namespace tandiq
