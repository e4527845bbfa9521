/*
 * Formats an optional average for display, with a dash rather than a zero when there is none.
 */
#include "features/practice/presentation/practice_texts.h"

#include "core/l10n/number_format.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

QString averageText(const std::optional<double>& average) {
    return average ? oneDecimal(*average) : QStringLiteral("\u2014");
}

}  // namespace tandiq
