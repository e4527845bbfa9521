#pragma once

#include <QString>
#include <optional>

namespace tandiq {

// One message's plural forms; `zero` is optional, as English messages only
// sometimes have one.
struct PluralForms {
    std::optional<QString> zero;
    QString one;
    QString other;
};

// Chooses the form for n: the zero form for 0 when there is one, the one form
// for 1, and otherwise the other form. English whole numbers take "other" for
// every n except 1, negatives included (unlike ICU's rule, which says "one"
// for -1).
const QString& choosePlural(long long n, const PluralForms& forms);

}  // namespace tandiq
