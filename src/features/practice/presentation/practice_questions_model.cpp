/*
 * Feeds a practice day's questions to a QML list: apply takes the rows in, data gives one value of
 * one row, and roleNames ties each role to the name QML reads it by. A role added to the enum
 * needs an entry in both data and roleNames, or QML cannot reach its value.
 */
#include "features/practice/presentation/practice_questions_model.h"

namespace tandiq {

QVariant PracticeQuestionsModel::data(const QModelIndex& index, int role) const {
    const PracticeQuestion* question = rowAt(index);
    if (question == nullptr) {
        return {};
    }
    const std::optional<AnswerFeedback>& feedback = question->feedback;
    switch (role) {
        case SkillRole:
            return question->skill;
        case QuestionRole:
            return question->question;
        case SkippedRole:
            return question->skipped;
        case HasAnswerRole:
            return question->answer.has_value();
        case AnswerRole:
            // An unanswered question reads as empty text, so hasAnswer is what tells it from an
            // empty answer.
            return question->answer.value_or(QString());
        case HasFeedbackRole:
            return feedback.has_value();
        case ScoreRole:
            // Without feedback the score reads 0, just as a real score of 0 would; hasFeedback
            // tells them apart.
            return feedback ? feedback->score : 0;
        case GoodRole:
            return feedback ? feedback->good : QStringList();
        case MissedRole:
            return feedback ? feedback->missed : QStringList();
        default:
            return {};
    }
}

QHash<int, QByteArray> PracticeQuestionsModel::roleNames() const {
    return {
        {SkillRole, "skill"},         {QuestionRole, "question"}, {SkippedRole, "skipped"},
        {HasAnswerRole, "hasAnswer"}, {AnswerRole, "answer"},     {HasFeedbackRole, "hasFeedback"},
        {ScoreRole, "score"},         {GoodRole, "good"},         {MissedRole, "missed"}};
}

// The question's id is the row's key, so a question that comes back with an answer or feedback
// still counts as the same row.
void PracticeQuestionsModel::apply(std::vector<PracticeQuestion> questions) {
    applyByKey(std::move(questions), [](const PracticeQuestion& question) { return question.id; });
}

}  // namespace tandiq
