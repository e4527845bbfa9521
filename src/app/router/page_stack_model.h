#pragma once

#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QList>

#include "core/navigation/page_scope.h"

namespace tandiq {

// The pages stacked in a navigator, the last on top. Moving to another
// location keeps the pages whose key stays (with their holders), closes and
// removes the others and adds the new ones, row by row.
class PageStackModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The router owns its page stacks")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
    Q_PROPERTY(tandiq::PageScope* top READ top NOTIFY topChanged)

public:
    enum Role { ScopeRole = Qt::UserRole + 1, PageRole, KeyRole, ComponentRole, IsTopRole };

    explicit PageStackModel(QObject* parent = nullptr);
    ~PageStackModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    PageScope* top() const { return pages_.isEmpty() ? nullptr : pages_.last(); }
    PageScope* at(int row) const { return pages_.value(row); }
    QStringList keys() const;

    // Shows `matches` (bottom first); `specFor` gives each page's entry.
    void show(const QList<PageMatch>& matches,
              const std::function<const PageSpec*(const QString&)>& specFor);
    void clear();

Q_SIGNALS:
    void countChanged();
    void topChanged();
    // A page of the stack asked to go to `location`.
    void goRequested(const QString& location);

private:
    QList<PageScope*> pages_;
};

}  // namespace tandiq
