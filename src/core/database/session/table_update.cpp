/*
 * Looks up each update's table in the set until one matches; an empty side gives false.
 */
#include "core/database/session/table_update.h"

namespace tandiq {

bool touchesAny(const TableUpdates& updates, const std::set<QString>& tables) {
    for (const TableUpdate& update : updates) {
        if (tables.contains(update.table)) {
            return true;
        }
    }
    return false;
}

}  // namespace tandiq
