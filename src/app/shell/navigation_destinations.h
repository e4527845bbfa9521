#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "app/shell/home_shell_logic.h"

namespace tandiq::qml {

// The home shell's navigation entries as a list model (roles iconName, label
// and path, named as the navigation items' own properties). A new list
// changes only the rows that differ, so the items of entries that stay keep
// their state.
class NavigationDestinations : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The home shell provides its destinations")

public:
    enum Role { IconNameRole = Qt::UserRole + 1, LabelRole, PathRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<NavigationEntry>& entries() const { return entries_; }
    void setEntries(const QList<NavigationEntry>& entries);

private:
    QList<NavigationEntry> entries_;
};

}  // namespace tandiq::qml
