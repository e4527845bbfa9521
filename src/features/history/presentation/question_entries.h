#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "features/history/domain/session_history_entities.h"

namespace tandiq {

// The AI's review of one of the candidate's answers, as the page shows it.
struct ReviewShown {
    int score = 0;
    QStringList good;
    QStringList missed;
    QStringList better;

    bool operator==(const ReviewShown&) const = default;
};

// One reviewed answer of a coached session.
struct ReviewedAnswer {
    QString question;
    QString spoken;
    // None when nothing was said and nothing was reviewed.
    std::optional<ReviewShown> review;

    bool operator==(const ReviewedAnswer&) const = default;
};

// One numbered question of the detail page.
struct QuestionEntry {
    QString question;
    // Only for entries of a coached session: what the candidate said and the
    // review of it.
    bool reviewed = false;
    QString spoken;
    std::optional<ReviewShown> review;
    // The answer suggested live for this exact question; empty when none
    // (or only blanks), without bold markers.
    QString suggestedAnswer;

    bool operator==(const QuestionEntry&) const = default;
};

// The questions of the page: the reviewed answers when coaching is done and
// has some, otherwise the detected questions; each with the suggested answer
// of the first detected question of the same text.
std::vector<QuestionEntry> questionEntries(const SessionDetail& detail,
                                           const std::vector<ReviewedAnswer>& reviews);

}  // namespace tandiq
