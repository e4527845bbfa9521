#pragma once

#include <stdexcept>

namespace tandiq {

// A stream or controller used against its rules (a second listener on a
// single-subscription stream, an event added after close): a programming error.
class StreamStateError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace tandiq
