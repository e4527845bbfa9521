/*
 * Gives each sensitivity a name and a pair of similarity limits. A higher sensitivity lowers both
 * limits, so a less similar voice still counts as the candidate's: at medium, 0.60 and up is the
 * candidate, 0.45 up to 0.60 is unclear and below 0.45 is someone else.
 */
#include "core/services/speaker_id/match_sensitivity.h"

namespace tandiq {

double youThreshold(MatchSensitivity sensitivity) {
    switch (sensitivity) {
        case MatchSensitivity::low:
            return 0.68;
        case MatchSensitivity::medium:
            return 0.60;
        case MatchSensitivity::high:
            return 0.52;
    }
    // Reached only for a value outside the enum, which gets the medium limit.
    return 0.60;
}

double unclearThreshold(MatchSensitivity sensitivity) {
    switch (sensitivity) {
        case MatchSensitivity::low:
            return 0.50;
        case MatchSensitivity::medium:
            return 0.45;
        case MatchSensitivity::high:
            return 0.40;
    }
    return 0.45;
}

QString toString(MatchSensitivity sensitivity) {
    switch (sensitivity) {
        case MatchSensitivity::low:
            return u"MatchSensitivity.low"_qs;
        case MatchSensitivity::medium:
            return u"MatchSensitivity.medium"_qs;
        case MatchSensitivity::high:
            return u"MatchSensitivity.high"_qs;
    }
    return {};
}

}  // namespace tandiq
