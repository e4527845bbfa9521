/*
 * Declares the list model whose roles name the fields a QML delegate reads from one session
 * summary.
 */
#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/async/row_list_model.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The practice history's rows, in the order received, one per session.
class PracticeSummariesModel : public TANDIQ_ROW_LIST_MODEL(PracticeSummary) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice history view makes its rows")

public:
    enum Role {
        // Starts past Qt::UserRole (256), so that no role collides with Qt's own: SessionIdRole is
        // 257 and AverageRole 262.
        SessionIdRole = Qt::UserRole + 1,
        StartedAtRole,
        PlannedMinutesRole,
        AnsweredRole,
        FinishedRole,
        AverageRole,
    };

    using RowListModel<PracticeSummary>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(std::vector<PracticeSummary> summaries);
};

}  // namespace tandiq
