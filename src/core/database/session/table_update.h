#pragma once

#include <QString>
#include <compare>
#include <set>

namespace tandiq {

// What a write did to a table, announced to watchers once the write is committed.
enum class UpdateKind { Unspecified, Insert, Update, Delete };

struct TableUpdate {
    QString table;
    UpdateKind kind = UpdateKind::Unspecified;

    auto operator<=>(const TableUpdate& other) const {
        if (auto order = table.compare(other.table); order != 0) {
            return order < 0 ? std::strong_ordering::less : std::strong_ordering::greater;
        }
        return kind <=> other.kind;
    }
    bool operator==(const TableUpdate&) const = default;
};

using TableUpdates = std::set<TableUpdate>;

// Whether any of `updates` concerns one of `tables`.
bool touchesAny(const TableUpdates& updates, const std::set<QString>& tables);

}  // namespace tandiq
