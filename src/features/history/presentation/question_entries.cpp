/*
 * Builds the detail page's rows from one of two lists, never a mix: a single review is enough to
 * replace the detected questions.
 */
#include "features/history/presentation/question_entries.h"

#include "features/history/presentation/session_texts.h"

namespace tandiq {
namespace {

QString suggestedAnswerFor(const SessionDetail& detail, const QString& question) {
    for (const QuestionAnswer& entry : detail.questions) {
        // The match is exact and the first hit decides, even with a blank answer: if "Why?" is
        // stored twice, first blank and then answered, the suggestion is empty.
        if (entry.question == question) {
            return entry.answer.trimmed().isEmpty() ? QString() : withoutBoldMarkers(entry.answer);
        }
    }
    return {};
}

}  // namespace

std::vector<QuestionEntry> questionEntries(const SessionDetail& detail,
                                           const std::vector<ReviewedAnswer>& reviews) {
    std::vector<QuestionEntry> entries;
    if (!reviews.empty()) {
        for (const ReviewedAnswer& answer : reviews) {
            entries.push_back(QuestionEntry{answer.question, true, answer.spoken, answer.review,
                                            suggestedAnswerFor(detail, answer.question)});
        }
        return entries;
    }
    for (const QuestionAnswer& entry : detail.questions) {
        // Looked up by text here too, so a repeated question shows the first one's answer.
        entries.push_back(QuestionEntry{entry.question, false, QString(), std::nullopt,
                                        suggestedAnswerFor(detail, entry.question)});
    }
    return entries;
}

}  // namespace tandiq
