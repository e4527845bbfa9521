#pragma once

#include <QtQml/qqmlregistration.h>
#include <vector>

#include "core/async/row_list_model.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The answer cards as a list for the screen, newest first. Each new state's
// cards are applied row by row: a streamed piece changes its one row, a new
// card inserts one row, cleared cards are removed; the model is never reset.
class AnswerCardsModel : public TANDIQ_ROW_LIST_MODEL(QaItem) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The live holder's object owns it")

public:
    enum Role { IdRole = Qt::UserRole + 1, QuestionRole, AnswerRole, StatusRole, ErrorRole };

    using RowListModel<QaItem>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Cards keep their order relative to each other, so rows are matched by id.
    void apply(const std::vector<QaItem>& cards);

    // "streaming", "done" or "failed".
    static QString statusName(AnswerStatus status);
};

}  // namespace tandiq
