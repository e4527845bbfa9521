#pragma once

#include <QtQml/qqmlregistration.h>

#include "core/async/row_list_model.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// One practice day's questions in the order asked, each with its answer and,
// when scored, its feedback.
class PracticeQuestionsModel : public TANDIQ_ROW_LIST_MODEL(PracticeQuestion) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice day view makes its questions")

public:
    enum Role {
        SkillRole = Qt::UserRole + 1,
        QuestionRole,
        SkippedRole,
        HasAnswerRole,
        AnswerRole,
        HasFeedbackRole,
        ScoreRole,
        GoodRole,
        MissedRole,
    };

    using RowListModel<PracticeQuestion>::RowListModel;

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void apply(std::vector<PracticeQuestion> questions);
};

}  // namespace tandiq
