#pragma once

#include <QtQml/qqmlregistration.h>
#include <QStringList>
#include <vector>

#include "core/async/row_list_model.h"
#include "features/live_assist/presentation/answer_parts.h"

namespace tandiq {

// One card's answer as QML draws it: the cue skills and the parts, parsed
// again whenever `answer` changes. A streamed piece changes the last row or
// adds one; rows that stayed the same are left alone.
class AnswerPartsModel : public TANDIQ_ROW_LIST_MODEL(AnswerPart) {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString answer READ answer WRITE setAnswer NOTIFY answerChanged)
    // Up to four skill names of the answer's cue line.
    Q_PROPERTY(QStringList skills READ skills NOTIFY skillsChanged)

public:
    enum Role { IsCodeRole = Qt::UserRole + 1, LeadRole, TextRole, LanguageRole };

    explicit AnswerPartsModel(QObject* parent = nullptr);

    QString answer() const { return answer_; }
    void setAnswer(const QString& answer);
    QStringList skills() const { return skills_; }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void answerChanged();
    void skillsChanged();

private:
    QString answer_;
    QStringList skills_;
};

}  // namespace tandiq
