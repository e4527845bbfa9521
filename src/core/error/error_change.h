#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace tandiq {

// What a change of a holder's state does to the state's error, a message the
// screen shows once. By default a change clears it: the new state is not the
// failure's. A message sets it; keep() leaves the one there, for a change
// that only moves something beside it.
class ErrorChange {
public:
    // Clears the error.
    ErrorChange() = default;
    // Sets the error.
    ErrorChange(QString message) : error_(std::move(message)) {}

    // Leaves the error as it is.
    static ErrorChange keep() {
        ErrorChange change;
        change.keep_ = true;
        return change;
    }

    // The error after the change, given the one before it.
    std::optional<QString> appliedTo(const std::optional<QString>& before) const {
        return keep_ ? before : error_;
    }

private:
    std::optional<QString> error_;
    bool keep_ = false;
};

}  // namespace tandiq
