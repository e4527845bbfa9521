#pragma once

#include <optional>
#include <vector>

#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// The longest answer sent for review, in words; a longer one is cut and
// marked with " ...".
inline constexpr int kMaxAnswerWords = 250;

// The candidate's answer to each question: one pair per question in asking
// order (a question repeated right after itself counts once), each answer
// the lines that start from 3 s before its question up to 3 s before the
// next one, capped at 250 words. Never fails.
std::vector<AnswerPair> pairAnswers(std::vector<AskedQuestion> questions,
                                    std::vector<SpokenLine> spoken);

// The lines that are not the interviewer's voice picked up by the
// microphone, in their given order: a line without words goes, and so does
// one whose words are 60 % or more among the words the interviewer said from
// 2 s before it began to 5 s after it ended. Never fails.
std::vector<SpokenLine> dropEcho(const std::vector<SpokenLine>& lines,
                                 const std::vector<InterviewerLine>& interviewer);

// The mean of the present scores; none when none is present.
std::optional<double> sessionScore(const std::vector<std::optional<int>>& scores);

}  // namespace tandiq
