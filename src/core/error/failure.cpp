/*
 * Maps each FailureKind to the name of its Failure subclass; the switch has no default, so a
 * compiler that warns about unhandled enumerators can point out a new kind.
 */
#include "core/error/failure.h"

namespace tandiq {

const char* failureKindName(FailureKind kind) {
    switch (kind) {
        case FailureKind::Unknown:
            return "UnknownFailure";
        case FailureKind::Validation:
            return "ValidationFailure";
        case FailureKind::Network:
            return "NetworkFailure";
        case FailureKind::Storage:
            return "StorageFailure";
        case FailureKind::Audio:
            return "AudioFailure";
        case FailureKind::Auth:
            return "AuthFailure";
        case FailureKind::Server:
            return "ServerFailure";
        case FailureKind::Quota:
            return "QuotaFailure";
    }
    // Only a value outside the enumerators gets here.
    return "Failure";
}

}  // namespace tandiq
