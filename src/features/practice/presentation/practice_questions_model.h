#pragma once

#include "features/practice/domain/practice_entities.h"
#include "features/practice/presentation/keyed_list_model.h"

namespace tandiq {

// One practice day's questions in the order asked, each with its answer and,
// when scored, its feedback.
class PracticeQuestionsModel : public KeyedListModel<PracticeQuestion, qint64> {
    Q_OBJECT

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

    explicit PracticeQuestionsModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};

}  // namespace tandiq
