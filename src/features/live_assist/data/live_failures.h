#pragma once

#include <exception>

#include "core/error/failure.h"

namespace tandiq {

// The failure the user reads for an error of listening or answering, by the
// live repository's fixed, ordered table.
Failure liveFailureOf(std::exception_ptr error);

}  // namespace tandiq
