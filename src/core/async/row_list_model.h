#pragma once

#include <QAbstractListModel>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <type_traits>
#include <vector>

// The base a model over rows of `Row` derives from: RowListModel<Row> to the
// compiler, QAbstractListModel to moc. moc records a base class by its name
// and QML's type tools know no template, so they would lose every member the
// model inherits (rowCount(), even being an object); the template adds no
// meta-object of its own, so moc's code is right either way.
#ifdef Q_MOC_RUN
#define TANDIQ_ROW_LIST_MODEL(Row) QAbstractListModel
#else
#define TANDIQ_ROW_LIST_MODEL(Row) ::tandiq::RowListModel<Row>
#endif

namespace tandiq {

// A list model over a vector of rows that follows each new list row by row,
// so views keep their delegates, focus and scroll position; it is never
// reset. A row that stays and differs announces one dataChanged; an equal row
// is left alone (and keeps whatever it caches).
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

    // Matches rows by `keyOf` (a session's id, a skill's name): rows whose key
    // left are removed, rows that moved are moved, new rows are inserted, each
    // run of removed or new rows at once. A removed row takes its delegate
    // with it rather than shifting every text below it. Keys are meant to be
    // unique in a list; a repeated one still gives the rows of `next`.
    template <class KeyOf>
    void applyByKey(std::vector<Row> next, KeyOf keyOf) {
        using Key = std::decay_t<std::invoke_result_t<KeyOf&, const Row&>>;
        QSet<Key> nextKeys;
        for (const Row& row : next) {
            nextKeys.insert(keyOf(row));
        }
        removeRunsWhere([&](const Row& row) { return !nextKeys.contains(keyOf(row)); });
        // The keys of the old rows not yet placed: each lies at or after `at`.
        QSet<Key> unplaced;
        for (const Row& row : rows_) {
            unplaced.insert(keyOf(row));
        }
        std::size_t at = 0;
        while (at < next.size()) {
            if (!unplaced.remove(keyOf(next[at]))) {
                std::size_t end = at + 1;
                while (end < next.size() && !unplaced.contains(keyOf(next[end]))) {
                    ++end;
                }
                insertAt(at, next.begin() + static_cast<std::ptrdiff_t>(at),
                         next.begin() + static_cast<std::ptrdiff_t>(end));
                at = end;
                continue;
            }
            std::size_t found = at;
            while (!(keyOf(rows_[found]) == keyOf(next[at]))) {
                ++found;
            }
            if (found != at) {
                moveUp(found, at);
            }
            replaceAt(at, std::move(next[at]));
            ++at;
        }
        removeFrom(next.size());
    }

    // Matches rows by position, for rows without a key of their own (lines of
    // text, parts of an answer): the common rows change in place, the rest are
    // appended or removed at the end.
    void applyByPosition(std::vector<Row> next) {
        const std::size_t common = std::min(rows_.size(), next.size());
        for (std::size_t at = 0; at < common; ++at) {
            replaceAt(at, std::move(next[at]));
        }
        insertAt(common, next.begin() + static_cast<std::ptrdiff_t>(common), next.end());
        removeFrom(next.size());
    }

private:
    void replaceAt(std::size_t at, Row row) {
        if (rows_[at] == row) {
            return;
        }
        rows_[at] = std::move(row);
        const QModelIndex changed = index(static_cast<int>(at));
        Q_EMIT dataChanged(changed, changed);
    }

    template <class Iterator>
    void insertAt(std::size_t at, Iterator first, Iterator last) {
        if (first == last) {
            return;
        }
        const int row = static_cast<int>(at);
        beginInsertRows({}, row, row + static_cast<int>(std::distance(first, last)) - 1);
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at),
                     std::make_move_iterator(first), std::make_move_iterator(last));
        endInsertRows();
    }

    void moveUp(std::size_t from, std::size_t to) {
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(to));
        Row moved = std::move(rows_[from]);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from));
        rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moved));
        endMoveRows();
    }

    // Removes the rows `gone` picks, from the last up, each run of them at once.
    template <class Gone>
    void removeRunsWhere(Gone gone) {
        for (std::size_t end = rows_.size(); end > 0;) {
            if (!gone(rows_[end - 1])) {
                --end;
                continue;
            }
            std::size_t first = end - 1;
            while (first > 0 && gone(rows_[first - 1])) {
                --first;
            }
            removeRange(first, end);
            end = first;
        }
    }

    void removeFrom(std::size_t size) {
        if (size < rows_.size()) {
            removeRange(size, rows_.size());
        }
    }

    void removeRange(std::size_t first, std::size_t end) {
        beginRemoveRows({}, static_cast<int>(first), static_cast<int>(end) - 1);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(first),
                    rows_.begin() + static_cast<std::ptrdiff_t>(end));
        endRemoveRows();
    }

    std::vector<Row> rows_;
};

}  // namespace tandiq
