/*
 * Exposes the navigation entries to QML by role: rowAt finds the row, data picks the field, and
 * setEntries passes a new list to the base model's position-by-position update.
 */
#include "app/shell/navigation_destinations.h"

namespace tandiq::qml {

QVariant NavigationDestinations::data(const QModelIndex& index, int role) const {
    const NavigationEntry* entry = rowAt(index);
    // An index without a row gives an invalid QVariant, as does an unknown role.
    if (!entry) {
        return {};
    }
    switch (role) {
        case IconNameRole:
            return entry->icon;
        case LabelRole:
        case Qt::DisplayRole:
            return entry->label;
        case PathRole:
            return entry->path;
        default:
            return {};
    }
}

QHash<int, QByteArray> NavigationDestinations::roleNames() const {
    return {{IconNameRole, "iconName"}, {LabelRole, "label"}, {PathRole, "path"}};
}

void NavigationDestinations::setEntries(const QList<NavigationEntry>& entries) {
    applyByPosition({entries.begin(), entries.end()});
}

}  // namespace tandiq::qml
