#pragma once

#include <QtQml/qqmlregistration.h>
#include <QStringList>

#include "core/async/row_list_model.h"

namespace tandiq {

// A list of texts, one row each (role text), such as the words listening is
// tuned to or a session's transcript. A new list changes only the rows that
// differ.
class TextListModel : public TANDIQ_ROW_LIST_MODEL(QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A screen provides its text lists")

public:
    enum Role { TextRole = Qt::UserRole + 1 };

    using RowListModel<QString>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QStringList texts() const { return {rows().begin(), rows().end()}; }
    void setTexts(const QStringList& texts);
};

}  // namespace tandiq
