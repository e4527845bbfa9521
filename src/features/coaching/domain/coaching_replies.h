#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/error/format_exception.h"
#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// The fixes a session summary keeps at most.
inline constexpr int kMaxFixes = 3;

// The reviews of a "coach_answer" reply, exactly `count` of them in the
// reply's order. Throws FormatException: "The AI sent the wrong number of
// reviews", "A review is not an object", "A review has no score", or the
// error of reading the reply's JSON object.
std::vector<AnswerCoaching> parseCoaching(const QString& reply, int count);

// The first three fixes of a "coach_summary" reply; none when it lists none.
// Throws FormatException when the reply holds no JSON object.
QStringList parseFixes(const QString& reply);

}  // namespace tandiq
