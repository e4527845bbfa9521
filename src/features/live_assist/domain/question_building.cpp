/*
 * Decides what one heard line does to the transcript and the cards, from the line, the pending one
 * and the detector's judgement. It stores nothing: the caller applies the step and hands its
 * pending line back with the next call.
 */
#include "features/live_assist/domain/question_building.h"

namespace tandiq {

QuestionStep buildQuestion(const HeardLine& line, const QuestionDetectorService& detector) {
    const Heard& heard = line.heard;
    const TranscriptLine added{heard.text, heard.speaker};
    // No pending line is returned, so what the interviewer says next starts afresh.
    if (heard.speaker == SpeakerLabel::you) {
        return QuestionStep{.line = added};
    }
    if (heard.speaker == SpeakerLabel::unknown) {
        return QuestionStep{.line = added,
                            .pending = PendingLine{heard.end, std::nullopt, heard.text}};
    }
    const std::optional<PendingLine>& pending = line.pending;
    // A merge replaces the transcript's last line, so there must be one. The third argument is the
    // silence between the lines: a pending end of 4.0 and a start of 4.6 give 0.6.
    if (pending && !line.transcriptEmpty &&
        detector.continues(heard.text, pending->text, heard.start - pending->end)) {
        const QString merged = pending->text + QLatin1Char(' ') + heard.text;
        QuestionStep step{.line = TranscriptLine{merged, heard.speaker},
                          .merges = true,
                          .pending = PendingLine{heard.end, pending->cardId, merged}};
        if (pending->cardId) {
            step.ask = QuestionStep::Ask::sameCard;
        } else if (detector.isQuestion(merged)) {
            step.ask = QuestionStep::Ask::newCard;
        }
        return step;
    }
    return QuestionStep{.line = added,
                        .ask = detector.isQuestion(heard.text) ? QuestionStep::Ask::newCard
                                                               : QuestionStep::Ask::nothing,
                        .pending = PendingLine{heard.end, std::nullopt, heard.text}};
}

}  // namespace tandiq
