#include "core/database/scope/database_opener.h"

#include <sqlite3.h>
#include <QDir>
#include <mutex>

#include "core/database/scope/database_names.h"

namespace tandiq {

namespace {

// SQLite's own temporary files go to the platform's temporary folder (on
// Windows SQLite cannot find one by itself). Set once, before the first
// connection of the process is made.
void useTemporaryFolderOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        const QString folder = QDir::tempPath();
        if (!folder.isEmpty() && sqlite3_temp_directory == nullptr) {
            sqlite3_temp_directory =
                sqlite3_mprintf("%s", QDir::toNativeSeparators(folder).toUtf8().constData());
        }
    });
}

}  // namespace

DatabaseOpener::DatabaseOpener(QString folder,
                               std::shared_ptr<const DatabaseOpenHandler> openHandler)
    : folder_(std::move(folder)), openHandler_(std::move(openHandler)) {}

QString DatabaseOpener::fileFor(const QString& name) const {
    if (!isValidDatabaseName(name)) {
        throw InvalidUserIdException();
    }
    return QDir(folder_).filePath(databaseFileName(name));
}

std::shared_ptr<DatabaseConnection> DatabaseOpener::open(const QString& name) const {
    const QString path = fileFor(name);
    useTemporaryFolderOnce();
    return DatabaseConnection::create(path, openHandler_);
}

}  // namespace tandiq
