#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "core/database/sqlite/sqlite_connection.h"

namespace tandiq::test {

// A database file whose bytes cannot be read as a database, as a disk fault
// or another program may leave one.
struct DamagedDatabaseFile {
    const char* kind;
    QByteArray bytes;
};

// Bytes with no structure, the same every run.
inline QByteArray garbageBytes(int size) {
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
    }
    return bytes;
}

// The header SQLite writes at the start of every database file: the first
// 100 bytes of a real one.
inline QByteArray validDatabaseHeader() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("valid.sqlite"));
    auto connection = SqliteConnection::open(path);
    connection->execute(QStringLiteral("CREATE TABLE kept (x TEXT)"));
    connection->close();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
}

// Garbage throughout, and a valid header followed by garbage.
inline std::vector<DamagedDatabaseFile> damagedDatabaseFiles() {
    return {
        {"garbage", garbageBytes(8192)},
        {"valid header, then garbage", validDatabaseHeader() + garbageBytes(8192 - 100)},
    };
}

inline bool writeFileBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace tandiq::test
