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

// Lines of text, one row each (the transcript).
class TextLinesModel : public TANDIQ_ROW_LIST_MODEL(QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The detail holder owns its transcript")

public:
    enum Role { LineRole = Qt::UserRole + 1 };

    using RowListModel<QString>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(const QStringList& lines) {
        applyByPosition(std::vector<QString>(lines.begin(), lines.end()));
    }
};

}  // namespace tandiq
