/*
 * Names the enrolment problems, turns a numeric position back into one, and judges a recording
 * from its levels, clipping and amount of speech. The judging checks run in a fixed order and the
 * first that fails gives the answer.
 */
#include "core/services/speaker_id/enroll_event.h"

#include <algorithm>
#include <cmath>

namespace tandiq {

QString toString(EnrollProblem problem) {
    switch (problem) {
        case EnrollProblem::tooShort:
            return u"EnrollProblem.tooShort"_qs;
        case EnrollProblem::tooQuiet:
            return u"EnrollProblem.tooQuiet"_qs;
        case EnrollProblem::tooNoisy:
            return u"EnrollProblem.tooNoisy"_qs;
        case EnrollProblem::tooLoud:
            return u"EnrollProblem.tooLoud"_qs;
        case EnrollProblem::inconsistent:
            return u"EnrollProblem.inconsistent"_qs;
    }
    return {};
}

std::optional<EnrollProblem> enrollProblemAt(qint64 position) {
    // The upper bound relies on inconsistent being the last enumerator: 4 is accepted, 5 gives
    // none. A problem added after it must replace it here.
    if (position < 0 || position > static_cast<qint64>(EnrollProblem::inconsistent)) {
        return std::nullopt;
    }
    return static_cast<EnrollProblem>(position);
}

std::optional<EnrollProblem> assessRecording(std::vector<double> levels, double clipRatio,
                                             double speechSeconds) {
    if (speechSeconds < 20) {
        return EnrollProblem::tooShort;
    }
    if (clipRatio > 0.01) {
        return EnrollProblem::tooLoud;
    }
    if (levels.empty()) {
        return EnrollProblem::tooQuiet;
    }
    // Sorting lets positions stand for percentiles. With 11 levels, last is 10, so index 9 is the
    // loud level and index 1 the quiet one.
    std::sort(levels.begin(), levels.end());
    const double last = static_cast<double>(levels.size() - 1);
    const double loud = levels[static_cast<size_t>(std::lround(0.9 * last))];
    // The lower limit keeps the division below from dividing by zero when the quiet windows are
    // pure silence.
    const double floor = std::max(levels[static_cast<size_t>(std::lround(0.1 * last))], 0.000001);
    if (loud < 0.0125) {
        return EnrollProblem::tooQuiet;
    }
    // 12 dB is a ratio of about 4. Loud 0.04 over a floor of 0.02 is 6 dB and is refused; over
    // 0.005 it is 18 dB and passes.
    if (20 * std::log10(loud / floor) < 12) {
        return EnrollProblem::tooNoisy;
    }
    return std::nullopt;
}

}  // namespace tandiq
