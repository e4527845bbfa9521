#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace tandiq {

// Why an enrolment recording was refused (the worker sends the position).
enum class EnrollProblem { tooShort, tooQuiet, tooNoisy, tooLoud, inconsistent };

QString toString(EnrollProblem problem);  // "EnrollProblem.tooShort"
std::optional<EnrollProblem> enrollProblemAt(qint64 position);

// The worker is ready and microphone audio flows to it.
struct EnrollStarted {
    bool operator==(const EnrollStarted&) const = default;
};
struct EnrollProgress {
    double speechSeconds = 0;
    double totalSeconds = 0;
    bool operator==(const EnrollProgress&) const = default;
};
struct EnrollDone {
    std::vector<float> voiceprint;  // the normalised average embedding
    bool operator==(const EnrollDone&) const = default;
};
struct EnrollRejected {
    EnrollProblem problem;
    bool operator==(const EnrollRejected&) const = default;
};

using EnrollEvent = std::variant<EnrollStarted, EnrollProgress, EnrollDone, EnrollRejected>;

// The problem of a recording, or none when it is acceptable: too little
// speech, too many clipped samples, too quiet (by the 90th percentile of the
// window levels), or too little distance between loud and quiet windows.
std::optional<EnrollProblem> assessRecording(std::vector<double> levels, double clipRatio,
                                             double speechSeconds);

}  // namespace tandiq
