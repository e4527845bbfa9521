#pragma once

#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace tandiq::bench {

// The baseline: the sessions' rows read with plain SQLite on the calling
// thread into the simplest list model a ListView can show.
class PlainSessionList : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { TitleRole = Qt::UserRole + 1, SubtitleRole };

    // Reads every session of the file, newest first, with its question count.
    void read(const QString& databaseFile);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Row {
        QString title;
        QString subtitle;
    };
    std::vector<Row> rows_;
};

}  // namespace tandiq::bench
