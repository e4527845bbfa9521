#pragma once

#include <QString>

namespace tandiq {

// The code field takes decimal digits only, at most ten: `typed` (the field's
// text after an edit) loses every other character, and an edit that would go
// past ten digits is cut to ten, or refused (the text before the edit stays)
// when the field already held ten.
QString filterCodeInput(const QString& previous, const QString& typed);

inline constexpr int kMaxCodeDigits = 10;

}  // namespace tandiq
