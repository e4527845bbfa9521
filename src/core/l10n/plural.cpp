/*
 * Returns a reference into the caller's `forms`, so that object must outlive the result.
 */
#include "core/l10n/plural.h"

namespace tandiq {

const QString& choosePlural(long long n, const PluralForms& forms) {
    if (n == 0 && forms.zero) {
        return *forms.zero;
    }
    if (n == 1) {
        return forms.one;
    }
    return forms.other;
}

}  // namespace tandiq
