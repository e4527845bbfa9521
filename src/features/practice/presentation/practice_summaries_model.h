#pragma once

#include "features/practice/domain/practice_entities.h"
#include "features/practice/presentation/keyed_list_model.h"

namespace tandiq {

// The practice history's rows, in the order received, one per session.
class PracticeSummariesModel : public KeyedListModel<PracticeSummary, qint64> {
    Q_OBJECT

public:
    enum Role {
        SessionIdRole = Qt::UserRole + 1,
        StartedAtRole,
        PlannedMinutesRole,
        AnsweredRole,
        FinishedRole,
        AverageRole,
    };

    explicit PracticeSummariesModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace tandiq
