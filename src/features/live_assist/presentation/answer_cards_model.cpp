/*
 * Serves the answer cards to QML through named roles and updates the rows from each new list of
 * cards. The role numbers in data() and the names in roleNames() must stay in step, since QML
 * delegates bind by name.
 */
#include "features/live_assist/presentation/answer_cards_model.h"

namespace tandiq {

QVariant AnswerCardsModel::data(const QModelIndex& index, int role) const {
    const QaItem* card = rowAt(index);
    // An index without a row yields an empty QVariant.
    if (!card) {
        return {};
    }
    switch (role) {
        case IdRole:
            return card->id;
        case QuestionRole:
            return card->question;
        case AnswerRole:
            return card->answer;
        case StatusRole:
            return statusName(card->status);
        case ErrorRole:
            // A card without an error gives an empty string, so QML gets a string either way.
            return card->error.value_or(QString());
        default:
            return {};
    }
}

QHash<int, QByteArray> AnswerCardsModel::roleNames() const {
    return {{IdRole, "cardId"},
            {QuestionRole, "question"},
            {AnswerRole, "answer"},
            {StatusRole, "status"},
            {ErrorRole, "error"}};
}

QString AnswerCardsModel::statusName(AnswerStatus status) {
    switch (status) {
        case AnswerStatus::streaming:
            return QStringLiteral("streaming");
        case AnswerStatus::done:
            return QStringLiteral("done");
        case AnswerStatus::failed:
            return QStringLiteral("failed");
    }
    return QStringLiteral("streaming");
}

// New cards go in at the front, which shifts the older ones down; the id lets each old card keep
// its row.
void AnswerCardsModel::apply(const std::vector<QaItem>& cards) {
    applyByKey(cards, [](const QaItem& card) { return card.id; });
}

}  // namespace tandiq
