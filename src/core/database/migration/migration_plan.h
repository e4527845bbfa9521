#pragma once

#include <QString>
#include <vector>

#include "core/database/schema/table_schema.h"

namespace tandiq {

// One thing an upgrade step does. "Create" makes a table whole with all its current
// columns (nothing when it exists); "add" runs ALTER TABLE … ADD COLUMN for each
// listed column unconditionally; "ensure" adds only the listed columns that are
// missing, or creates the table whole when it does not exist; "install sync" sets
// up the sync bookkeeping with backfill.
struct MigrationAction {
    enum class Kind { CreateTable, AddColumns, EnsureColumns, InstallSync };

    Kind kind;
    const TableSchema* table = nullptr;
    std::vector<QString> columns;
};

// One upgrade step: it runs when the stored version is below `version`, or exactly
// `version`, and its actions run in order.
struct MigrationStep {
    enum class When { Below, Exactly };

    When when;
    int version;
    std::vector<MigrationAction> actions;

    bool appliesFrom(int from) const {
        return when == When::Below ? from < version : from == version;
    }
};

}  // namespace tandiq
