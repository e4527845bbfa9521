#pragma once

#include <QString>
#include <optional>

namespace tandiq {

// The error a view shows once: the one a new state holds when the state
// before held none or another. State holders clear the error on every other
// change, so the same message after a clear is news again.
inline std::optional<QString> newError(const std::optional<QString>& before,
                                       const std::optional<QString>& now) {
    return now && now != before ? now : std::nullopt;
}

}  // namespace tandiq
