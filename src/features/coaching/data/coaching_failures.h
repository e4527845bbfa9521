#pragma once

#include <exception>
#include <stdexcept>

#include "core/error/failure.h"

namespace tandiq {

// The coaching job's own error: the recording it needs is not there.
class RecordingMissing : public std::runtime_error {
public:
    RecordingMissing() : std::runtime_error("The mic recording is missing.") {}
};

// The failure the candidate reads for an error of the coaching job.
Failure coachingFailureOf(std::exception_ptr error);

}  // namespace tandiq
