#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <algorithm>
#include <vector>

namespace tandiq {

// A list model over a vector of rows that applies each new list row by row:
// rows that stay and changed get one dataChanged, rows that went are removed,
// new rows inserted; the model is never reset.
template <class Row>
class RowListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    const std::vector<Row>& rows() const { return rows_; }

protected:
    // The row at a valid index of this model, or null.
    const Row* rowAt(const QModelIndex& index) const {
        if (!checkIndex(index,
                        CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
            return nullptr;
        }
        return &rows_[static_cast<std::size_t>(index.row())];
    }

    // Matches rows by `keyOf` (a whole number), so a removed session takes
    // its row with it rather than shifting every text below it.
    template <class KeyOf>
    void applyByKey(std::vector<Row> next, KeyOf keyOf) {
        if (rows_.empty() || next.empty()) {
            applyByPosition(std::move(next));
            return;
        }
        QSet<qint64> nextKeys;
        for (const Row& row : next) {
            nextKeys.insert(keyOf(row));
        }
        std::size_t i = 0;
        while (i < next.size()) {
            if (i < rows_.size() && keyOf(rows_[i]) == keyOf(next[i])) {
                replaceAt(i, std::move(next[i]));
                ++i;
            } else if (i < rows_.size() && !nextKeys.contains(keyOf(rows_[i]))) {
                const int row = static_cast<int>(i);
                beginRemoveRows({}, row, row);
                rows_.erase(rows_.begin() + row);
                endRemoveRows();
            } else {
                const int row = static_cast<int>(i);
                beginInsertRows({}, row, row);
                rows_.insert(rows_.begin() + row, std::move(next[i]));
                endInsertRows();
                ++i;
            }
        }
        removeFrom(next.size());
    }

    // Matches rows by position: the common rows change in place, the rest
    // are appended or removed at the end.
    void applyByPosition(std::vector<Row> next) {
        const std::size_t common = std::min(rows_.size(), next.size());
        for (std::size_t i = 0; i < common; ++i) {
            replaceAt(i, std::move(next[i]));
        }
        if (next.size() > rows_.size()) {
            beginInsertRows({}, static_cast<int>(rows_.size()), static_cast<int>(next.size()) - 1);
            rows_.insert(rows_.end(), std::make_move_iterator(next.begin() + common),
                         std::make_move_iterator(next.end()));
            endInsertRows();
        }
        removeFrom(next.size());
    }

private:
    void replaceAt(std::size_t i, Row row) {
        if (rows_[i] == row) {
            return;
        }
        rows_[i] = std::move(row);
        const QModelIndex changed = index(static_cast<int>(i));
        Q_EMIT dataChanged(changed, changed);
    }

    void removeFrom(std::size_t size) {
        if (rows_.size() <= size) {
            return;
        }
        beginRemoveRows({}, static_cast<int>(size), static_cast<int>(rows_.size()) - 1);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(size), rows_.end());
        endRemoveRows();
    }

    std::vector<Row> rows_;
};

}  // namespace tandiq
