#pragma once

#include <QString>

#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// The "practice_question" reply as read; the repository keeps only the text.
struct QuestionReply {
    int level = 1;
    QString question;
    QString skill;
};

// Readers of the AI's practice replies. Each throws a format error when the
// reply holds no usable JSON object (or, for a question, no question text).
QuestionReply parseQuestion(const QString& reply);
AnswerFeedback parseFeedback(const QString& reply);
// Reads both the AI's report reply and the stored report column.
DailyReport parseReport(const QString& text);
// The stored form of a report: keys in a fixed order, averages always written
// as floating-point numbers (7.0, never 7).
QString reportToJson(const DailyReport& report);

// A weak point's identity: lower case, every run of characters other than
// a-z and 0-9 turned into one space, trimmed.
QString normalizeWeakPoint(const QString& text);

}  // namespace tandiq
