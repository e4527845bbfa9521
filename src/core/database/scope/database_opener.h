#pragma once

#include <QString>
#include <memory>

#include "core/database/session/database_open_handler.h"
#include "core/database/worker/database_connection.h"

namespace tandiq {

// Makes the connection for a database name: the file `<name>.sqlite` in the
// application-support folder, served by its own worker thread. The file is
// opened and migrated on the connection's first statement, on the worker.
class DatabaseOpener {
public:
    DatabaseOpener(QString folder, std::shared_ptr<const DatabaseOpenHandler> openHandler);

    // Throws InvalidUserIdException for a name that may not become a file name.
    std::shared_ptr<DatabaseConnection> open(const QString& name) const;
    // The path of a name's file. Throws InvalidUserIdException like open().
    QString fileFor(const QString& name) const;

    const QString& folder() const { return folder_; }
    const std::shared_ptr<const DatabaseOpenHandler>& openHandler() const { return openHandler_; }

private:
    QString folder_;
    std::shared_ptr<const DatabaseOpenHandler> openHandler_;
};

}  // namespace tandiq
