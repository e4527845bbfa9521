#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tandiq {

// The wrapped database error: a failure of SQLite itself (a constraint, a busy
// file, a damaged file) or of opening and migrating a file. Repositories catch
// it and map it to their failures.
class DatabaseException : public std::exception {
public:
    explicit DatabaseException(QString message, int sqliteCode = 0);

    const QString& message() const { return message_; }
    // SQLite's extended result code, 0 when the error did not come from SQLite.
    int sqliteCode() const { return sqliteCode_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    int sqliteCode_;
    QByteArray utf8_;
};

// A file written by a newer build of the application: it is refused, never
// stamped down to the version this build knows.
class NewerSchemaException : public DatabaseException {
public:
    NewerSchemaException(const QString& path, int fileVersion, int supportedVersion);

    int fileVersion() const { return fileVersion_; }

private:
    int fileVersion_;
};

// A file that is there but cannot be read as a database: not a database at
// all, damaged where SQLite first reads it, or refused by the system. It is
// refused before anything is written to it and left exactly as it was.
class UnreadableDatabaseException : public DatabaseException {
public:
    // `reason`: SQLite's text for what is wrong ("file is not a database").
    UnreadableDatabaseException(const QString& path, const QString& reason, int sqliteCode);

    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

    // Whether an error of opening or first reading a file means the file
    // itself cannot be read, not that something else went wrong meanwhile.
    static bool isUnreadable(int sqliteCode);

private:
    QString path_;
    QString reason_;
};

// A write refused by a table's integrity check before any SQL ran.
class InvalidDataException : public std::exception {
public:
    explicit InvalidDataException(QString message);

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

}  // namespace tandiq
