#include "app/shell/navigation_destinations.h"

namespace tandiq::qml {

int NavigationDestinations::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant NavigationDestinations::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const NavigationEntry& entry = entries_[index.row()];
    switch (role) {
        case IconNameRole:
            return entry.icon;
        case LabelRole:
        case Qt::DisplayRole:
            return entry.label;
        case PathRole:
            return entry.path;
        default:
            return {};
    }
}

QHash<int, QByteArray> NavigationDestinations::roleNames() const {
    return {{IconNameRole, "iconName"}, {LabelRole, "label"}, {PathRole, "path"}};
}

void NavigationDestinations::setEntries(const QList<NavigationEntry>& entries) {
    const int kept = static_cast<int>(std::min(entries_.size(), entries.size()));
    for (int row = 0; row < kept; ++row) {
        if (entries_[row] != entries[row]) {
            entries_[row] = entries[row];
            Q_EMIT dataChanged(index(row), index(row));
        }
    }
    if (entries.size() > entries_.size()) {
        beginInsertRows({}, kept, static_cast<int>(entries.size()) - 1);
        entries_.append(entries.mid(kept));
        endInsertRows();
    } else if (entries.size() < entries_.size()) {
        beginRemoveRows({}, kept, static_cast<int>(entries_.size()) - 1);
        entries_.resize(kept);
        endRemoveRows();
    }
}

}  // namespace tandiq::qml
