#pragma once

#include <QAbstractListModel>
#include <algorithm>
#include <functional>
#include <vector>

namespace tandiq {

// A list model over rows that carry a key (a skill's name, a session's id):
// a new list is applied row by row, so views keep their delegates, focus and
// scroll position. Rows whose key left are removed, rows that moved are moved,
// new rows are inserted and changed rows announce a change; never a reset.
template <class Row, class Key>
class KeyedListModel : public QAbstractListModel {
public:
    explicit KeyedListModel(std::function<Key(const Row&)> keyOf, QObject* parent = nullptr)
        : QAbstractListModel(parent), keyOf_(std::move(keyOf)) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    void apply(const std::vector<Row>& next) {
        removeRowsMissingFrom(next);
        for (std::size_t at = 0; at < next.size(); ++at) {
            const int row = static_cast<int>(at);
            const int found = indexOfKey(keyOf_(next[at]), at);
            if (found < 0) {
                beginInsertRows({}, row, row);
                rows_.insert(rows_.begin() + row, next[at]);
                endInsertRows();
                continue;
            }
            if (found != row) {
                beginMoveRows({}, found, found, {}, row);
                Row moved = std::move(rows_[static_cast<std::size_t>(found)]);
                rows_.erase(rows_.begin() + found);
                rows_.insert(rows_.begin() + row, std::move(moved));
                endMoveRows();
            }
            if (!(rows_[at] == next[at])) {
                rows_[at] = next[at];
                Q_EMIT dataChanged(index(row), index(row));
            }
        }
    }

protected:
    // The row of a valid index of this model, or null.
    const Row* rowAt(const QModelIndex& index) const {
        if (!checkIndex(index,
                        CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return nullptr;
        }
        return &rows_[static_cast<std::size_t>(index.row())];
    }

    // Every row announces a change, for roles that depend on more than the
    // row itself.
    void announceAllChanged() {
        if (!rows_.empty()) {
            Q_EMIT dataChanged(index(0), index(static_cast<int>(rows_.size()) - 1));
        }
    }

private:
    int indexOfKey(const Key& key, std::size_t from) const {
        for (std::size_t at = from; at < rows_.size(); ++at) {
            if (keyOf_(rows_[at]) == key) {
                return static_cast<int>(at);
            }
        }
        return -1;
    }

    void removeRowsMissingFrom(const std::vector<Row>& next) {
        for (int row = static_cast<int>(rows_.size()) - 1; row >= 0; --row) {
            const Key key = keyOf_(rows_[static_cast<std::size_t>(row)]);
            const bool kept = std::any_of(next.begin(), next.end(), [&](const Row& candidate) {
                return keyOf_(candidate) == key;
            });
            if (!kept) {
                beginRemoveRows({}, row, row);
                rows_.erase(rows_.begin() + row);
                endRemoveRows();
            }
        }
    }

    std::function<Key(const Row&)> keyOf_;
    std::vector<Row> rows_;
};

}  // namespace tandiq
