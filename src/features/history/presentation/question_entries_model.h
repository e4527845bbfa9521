#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/async/row_list_model.h"
#include "features/history/presentation/question_entries.h"

namespace tandiq {

// The numbered questions of a session's page, with their reviews and
// suggested answers; a refreshed review changes its row only.
class QuestionEntriesModel : public TANDIQ_ROW_LIST_MODEL(QuestionEntry) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The detail holder owns its questions")

public:
    enum Role {
        NumberRole = Qt::UserRole + 1,
        QuestionRole,
        ReviewedRole,
        SpokenRole,
        HasReviewRole,
        ScoreRole,
        GoodRole,
        MissedRole,
        BetterRole,
        SuggestedAnswerRole,
    };

    using RowListModel<QuestionEntry>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(std::vector<QuestionEntry> entries) { applyByPosition(std::move(entries)); }
};

}  // namespace tandiq
