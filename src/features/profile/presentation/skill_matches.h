#pragma once

#include <QtQml/qqmlregistration.h>
#include <QSortFilterProxyModel>

namespace tandiq {

// The skills of a skill list (SkillList) whose name contains the query, in
// list order. The query is the typed text trimmed and in lower case; an
// empty query matches nothing. `exactMatch` tells whether some skill's name
// equals the query (ignoring letter case).
class SkillMatches : public QSortFilterProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY matchesChanged)
    Q_PROPERTY(QString query READ query NOTIFY matchesChanged)
    Q_PROPERTY(int count READ count NOTIFY matchesChanged)
    Q_PROPERTY(bool exactMatch READ exactMatch NOTIFY matchesChanged)

public:
    explicit SkillMatches(QObject* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QString query() const { return text_.trimmed().toLower(); }
    int count() const { return rowCount(); }
    bool exactMatch() const;

Q_SIGNALS:
    void matchesChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QString nameAt(int sourceRow) const;

    QString text_;
};

}  // namespace tandiq
