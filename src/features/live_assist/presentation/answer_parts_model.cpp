/*
 * Keeps one answer together with the rows and skills parsed from it, and serves them to QML.
 * Setting the answer parses it again, updates the rows by position, and then sends the change
 * signals, so handlers see rows that already match the text.
 */
#include "features/live_assist/presentation/answer_parts_model.h"

namespace tandiq {

AnswerPartsModel::AnswerPartsModel(QObject* parent) : RowListModel<AnswerPart>(parent) {}

void AnswerPartsModel::setAnswer(const QString& answer) {
    // An unchanged answer is neither parsed nor signalled again.
    if (answer == answer_) {
        return;
    }
    answer_ = answer;
    applyByPosition(answerParts(answer_));
    QStringList skills = cueSkills(answer_);
    // Skills seldom change while the answer streams, so their signal is sent only on a real
    // difference.
    if (skills != skills_) {
        skills_ = std::move(skills);
        Q_EMIT skillsChanged();
    }
    Q_EMIT answerChanged();
}

QVariant AnswerPartsModel::data(const QModelIndex& index, int role) const {
    const AnswerPart* part = rowAt(index);
    if (!part) {
        return {};
    }
    const auto* bullet = std::get_if<BulletPart>(part);
    const auto* code = std::get_if<CodePart>(part);
    switch (role) {
        case IsCodeRole:
            return code != nullptr;
        case LeadRole:
            return bullet ? bullet->lead.value_or(QString()) : QString();
        case TextRole:
            // A part is either a bullet or code, so `code` is set whenever `bullet` is null.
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
