/*
 * Swaps in a fresh connection to the same file once the one in use is closing.
 */
#include "features/live_assist/data/period_database.h"

namespace tandiq {

// The other two members read database_, so it must stay declared before them.
PeriodDatabase::PeriodDatabase(std::shared_ptr<AppDatabase> database)
    : database_(std::move(database)),
      connection_(database_->executor().current()),
      generation_(database_->generation()) {}

const std::shared_ptr<DatabaseConnection>& PeriodDatabase::connection() {
    if (connection_->isClosing()) {
        // The closing connection still gives its path, and the new one is kept for later jobs.
        connection_ = DatabaseConnection::create(connection_->path(), database_->migration());
    }
    return connection_;
}

}  // namespace tandiq
