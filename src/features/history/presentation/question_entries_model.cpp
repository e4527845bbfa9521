/*
 * Serves the question entries to QML as rows with named roles. data() picks one field of the row's
 * entry, and roleNames() gives the name a delegate binds to, so a new role needs a line in both.
 */
#include "features/history/presentation/question_entries_model.h"

namespace tandiq {

QVariant QuestionEntriesModel::data(const QModelIndex& index, int role) const {
    const QuestionEntry* entry = rowAt(index);
    // An index without a row gives an invalid QVariant.
    if (!entry) {
        return {};
    }
    switch (role) {
        case NumberRole:
            // Derived from the position, starting at 1: row 0 shows 1.
            return index.row() + 1;
        case QuestionRole:
        case Qt::DisplayRole:
            return entry->question;
        case ReviewedRole:
            return entry->reviewed;
        case SpokenRole:
            return entry->spoken;
        case HasReviewRole:
            return entry->review.has_value();
        case ScoreRole:
            // 0 and the empty lists below stand for a missing review; hasReview tells that apart
            // from a real score of 0.
            return entry->review ? entry->review->score : 0;
        case GoodRole:
            return entry->review ? entry->review->good : QStringList();
        case MissedRole:
            return entry->review ? entry->review->missed : QStringList();
        case BetterRole:
            return entry->review ? entry->review->better : QStringList();
        case SuggestedAnswerRole:
            return entry->suggestedAnswer;
        default:
            return {};
    }
}

QHash<int, QByteArray> QuestionEntriesModel::roleNames() const {
    // Qt::DisplayRole has no name here; delegates read the same text as question.
    return {{NumberRole, "number"},       {QuestionRole, "question"},
            {ReviewedRole, "reviewed"},   {SpokenRole, "spoken"},
            {HasReviewRole, "hasReview"}, {ScoreRole, "score"},
            {GoodRole, "good"},           {MissedRole, "missed"},
            {BetterRole, "better"},       {SuggestedAnswerRole, "suggestedAnswer"}};
}

}  // namespace tandiq
