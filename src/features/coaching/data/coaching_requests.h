#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// At most this many answers go into one review request.
inline constexpr int kReviewBatch = 3;
// The longest context of a review request, in UTF-16 code units.
inline constexpr int kMaxReviewContext = 11800;
// The most missed points the summary request carries.
inline constexpr int kMaxSummaryPoints = 60;

// The "coach_answer" context: {"profile", "items": [{"question", "answer"}]}.
// A single answer too long for the limit is cut so that the whole fits
// (16 characters spare); several answers are left as they are, for the
// caller to send fewer.
QString coachAnswerContext(const QString& profile, const std::vector<AnswerPair>& items);

// The "coach_summary" context: {"missed": the first 60 points}.
QString coachSummaryContext(const QStringList& missed);

}  // namespace tandiq
