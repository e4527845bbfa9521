#include "features/live_assist/presentation/answer_parts_model.h"

namespace tandiq {

AnswerPartsModel::AnswerPartsModel(QObject* parent) : QAbstractListModel(parent) {}

void AnswerPartsModel::setAnswer(const QString& answer) {
    if (answer == answer_) {
        return;
    }
    answer_ = answer;
    apply(answerParts(answer_));
    QStringList skills = cueSkills(answer_);
    if (skills != skills_) {
        skills_ = std::move(skills);
        Q_EMIT skillsChanged();
    }
    Q_EMIT answerChanged();
}

void AnswerPartsModel::apply(std::vector<AnswerPart> parts) {
    if (parts.size() < parts_.size()) {
        beginRemoveRows({}, static_cast<int>(parts.size()), static_cast<int>(parts_.size()) - 1);
        parts_.resize(parts.size());
        endRemoveRows();
    }
    for (std::size_t at = 0; at < parts_.size(); ++at) {
        if (!(parts_[at] == parts[at])) {
            parts_[at] = parts[at];
            const QModelIndex changed = index(static_cast<int>(at));
            Q_EMIT dataChanged(changed, changed);
        }
    }
    if (parts.size() > parts_.size()) {
        beginInsertRows({}, static_cast<int>(parts_.size()), static_cast<int>(parts.size()) - 1);
        parts_.insert(parts_.end(), parts.begin() + static_cast<std::ptrdiff_t>(parts_.size()),
                      parts.end());
        endInsertRows();
    }
}

int AnswerPartsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(parts_.size());
}

QVariant AnswerPartsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const AnswerPart& part = parts_[static_cast<std::size_t>(index.row())];
    const auto* bullet = std::get_if<BulletPart>(&part);
    const auto* code = std::get_if<CodePart>(&part);
    switch (role) {
        case IsCodeRole:
            return code != nullptr;
        case LeadRole:
            return bullet ? bullet->lead.value_or(QString()) : QString();
        case TextRole:
            return bullet ? bullet->text : code->code;
        case LanguageRole:
            return code ? code->language : QString();
        default:
            return {};
    }
}

QHash<int, QByteArray> AnswerPartsModel::roleNames() const {
    return {
        {IsCodeRole, "isCode"}, {LeadRole, "lead"}, {TextRole, "text"}, {LanguageRole, "language"}};
}

}  // namespace tandiq
