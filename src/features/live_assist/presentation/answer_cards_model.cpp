#include "features/live_assist/presentation/answer_cards_model.h"

#include <algorithm>
#include <set>

namespace tandiq {

AnswerCardsModel::AnswerCardsModel(QObject* parent) : QAbstractListModel(parent) {}

int AnswerCardsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

QVariant AnswerCardsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const QaItem& card = cards_[static_cast<std::size_t>(index.row())];
    switch (role) {
        case IdRole:
            return card.id;
        case QuestionRole:
            return card.question;
        case AnswerRole:
            return card.answer;
        case StatusRole:
            return statusName(card.status);
        case ErrorRole:
            return card.error.value_or(QString());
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

void AnswerCardsModel::apply(const std::vector<QaItem>& cards) {
    std::set<int> kept;
    for (const QaItem& card : cards) {
        kept.insert(card.id);
    }
    // Rows whose card is gone, from the last up, each run of them at once.
    for (int row = static_cast<int>(cards_.size()) - 1; row >= 0;) {
        if (kept.contains(cards_[static_cast<std::size_t>(row)].id)) {
            --row;
            continue;
        }
        int first = row;
        while (first > 0 && !kept.contains(cards_[static_cast<std::size_t>(first - 1)].id)) {
            --first;
        }
        beginRemoveRows({}, first, row);
        cards_.erase(cards_.begin() + first, cards_.begin() + row + 1);
        endRemoveRows();
        row = first - 1;
    }
    for (std::size_t at = 0; at < cards.size(); ++at) {
        const int row = static_cast<int>(at);
        if (at < cards_.size() && cards_[at].id == cards[at].id) {
            if (!(cards_[at] == cards[at])) {
                cards_[at] = cards[at];
                Q_EMIT dataChanged(index(row), index(row));
            }
            continue;
        }
        beginInsertRows({}, row, row);
        cards_.insert(cards_.begin() + row, cards[at]);
        endInsertRows();
    }
}

}  // namespace tandiq
