#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tandiq {

// One row of the history list.
struct SessionSummary {
    qint64 id = 0;
    QDateTime startedAt;
    // None while the session is still open.
    std::optional<QDateTime> endedAt;
    int questionCount = 0;
    std::optional<double> coachScore;

    bool operator==(const SessionSummary&) const = default;
};

// One detected question with the answer suggested live.
struct QuestionAnswer {
    QString question;
    QString answer;

    bool operator==(const QuestionAnswer&) const = default;
};

// One session as its detail page shows it.
struct SessionDetail {
    qint64 id = 0;
    QDateTime startedAt;
    std::optional<QDateTime> endedAt;
    // The stored AI call notes; none until they were written once.
    std::optional<QString> notes;
    std::vector<QuestionAnswer> questions;
    // The transcript lines in order, the candidate's with "You: " in front.
    QStringList transcript;

    SessionDetail withNotes(QString newNotes) const {
        SessionDetail copy = *this;
        copy.notes = std::move(newNotes);
        return copy;
    }

    bool operator==(const SessionDetail&) const = default;
};

}  // namespace tandiq
