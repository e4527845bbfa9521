#pragma once

#include <QtGlobal>

namespace tandiq {

// Which open database a long operation started on. Capture it before a wait;
// after the wait, a write under a token that is no longer current belongs to an
// account that has been left and is dropped instead of reaching the next
// account's file.
struct DatabaseGeneration {
    quint64 value = 0;

    bool operator==(const DatabaseGeneration&) const = default;
};

}  // namespace tandiq
