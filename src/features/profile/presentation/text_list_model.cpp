/*
 * Serves a flat list of strings to Qt views and turns a new list into row notifications: changed
 * rows first, then one insertion or removal at the end. Rows are compared by position, so going
 * from a, b, c to b, c rewrites rows 0 and 1 and removes row 2.
 */
#include "features/profile/presentation/text_list_model.h"

namespace tandiq {

int TextListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(texts_.size());
}

QVariant TextListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) ||
        role != TextRole) {
        return {};
    }
    return texts_.at(index.row());
}

QHash<int, QByteArray> TextListModel::roleNames() const {
    return {{TextRole, "text"}};
}

void TextListModel::setTexts(const QStringList& texts) {
    const int oldCount = static_cast<int>(texts_.size());
    const int newCount = static_cast<int>(texts.size());
    const int common = std::min(oldCount, newCount);
    for (int row = 0; row < common; ++row) {
        if (texts_.at(row) != texts.at(row)) {
            texts_[row] = texts.at(row);
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    // Qt wants the range announced before texts_ changes, with both ends inclusive: growing from 2
    // to 5 texts inserts rows 2 to 4.
    if (newCount > oldCount) {
        beginInsertRows(QModelIndex(), oldCount, newCount - 1);
        texts_.append(texts.mid(oldCount));
        endInsertRows();
    } else if (newCount < oldCount) {
        beginRemoveRows(QModelIndex(), newCount, oldCount - 1);
        texts_.resize(newCount);
        endRemoveRows();
    }
}

}  // namespace tandiq
