#pragma once

#include <QtQml/qqmlregistration.h>
#include <QList>

#include "app/shell/home_shell_logic.h"
#include "core/async/row_list_model.h"

namespace tandiq::qml {

// The home shell's navigation entries as a list model (roles iconName, label
// and path, named as the navigation items' own properties). A new list
// changes only the rows that differ, so the items of entries that stay keep
// their state.
class NavigationDestinations : public TANDIQ_ROW_LIST_MODEL(NavigationEntry) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home shell provides its destinations")

public:
    enum Role { IconNameRole = Qt::UserRole + 1, LabelRole, PathRole };

    using RowListModel<NavigationEntry>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QList<NavigationEntry> entries() const { return {rows().begin(), rows().end()}; }
    void setEntries(const QList<NavigationEntry>& entries);
};

}  // namespace tandiq::qml
