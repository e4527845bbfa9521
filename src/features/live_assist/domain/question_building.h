#pragma once

#include <QString>
#include <optional>

#include "core/services/question_detector/question_detector_service.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The last line a following one may continue, with the card it opened.
struct PendingLine {
    double end = 0;
    std::optional<int> cardId;
    QString text;
    bool operator==(const PendingLine&) const = default;
};

// A heard line and what came before it.
struct HeardLine {
    Heard heard;
    // None after the candidate spoke.
    std::optional<PendingLine> pending{};
    bool transcriptEmpty = true;
};

// What a heard line does to the transcript and the answer cards.
struct QuestionStep {
    enum class Ask { nothing, newCard, sameCard };

    // Added to the transcript, or put in place of its last line when `merges`.
    TranscriptLine line{};
    bool merges = false;
    // What is asked with line.text: a new card, or the pending line's card again.
    Ask ask = Ask::nothing;
    // The line that follows may continue; a new card's id is filled in by
    // whoever opens the card.
    std::optional<PendingLine> pending{};

    bool operator==(const QuestionStep&) const = default;
};

// The candidate's lines are never asked and end any continuation. A line of
// an unknown speaker is kept to be continued but never asked alone. Any other
// line that continues the pending one (as `detector` decides) merges with it
// and takes its speaker: the merged line re-asks the pending line's card, or
// opens one when it is a question. Otherwise the line opens a card when it is
// a question.
QuestionStep buildQuestion(const HeardLine& line, const QuestionDetectorService& detector);

}  // namespace tandiq
