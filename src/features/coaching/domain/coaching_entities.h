#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

#include "core/topics/topic_rules.h"
#include "features/coaching/domain/coach_status.h"

namespace tandiq {

// Progress of one session's job: answers stored so far (reviewed or stored
// without a review) of all answer pairs; 0 of 0 while the recording is
// being transcribed.
struct CoachingStage {
    qint64 sessionId = 0;
    int done = 0;
    int total = 0;
    bool operator==(const CoachingStage&) const = default;
};

// A job that completed, with the session score it stored.
struct CoachingFinished {
    qint64 sessionId = 0;
    std::optional<double> score;
    bool operator==(const CoachingFinished&) const = default;
};

using CoachingProgress = std::variant<CoachingStage, CoachingFinished>;

// The session a progress event belongs to.
inline qint64 sessionOf(const CoachingProgress& progress) {
    return std::visit([](const auto& event) { return event.sessionId; }, progress);
}

// The AI's review of one answer. Topics are used once, when the review is
// stored, and are not kept: a review read back has none.
struct AnswerCoaching {
    int score = 0;
    QStringList good;
    QStringList missed;
    std::vector<TopicRef> topics;
    QStringList better;
    bool operator==(const AnswerCoaching&) const = default;
};

// One answer of a session as stored: no coaching exactly when nothing was
// said and the answer was stored without a review.
struct AnswerReview {
    QString question;
    QString spoken;
    std::optional<AnswerCoaching> coaching;
    bool operator==(const AnswerReview&) const = default;
};

// A session's stored coaching, for display.
struct SessionCoaching {
    CoachStatus status = CoachStatus::pending;
    std::optional<double> score{};
    QStringList fixes{};
    std::vector<AnswerReview> reviews{};  // in position order
    bool operator==(const SessionCoaching&) const = default;
};

// The records the pairing and echo rules work on; wall-clock times.
struct AskedQuestion {
    QDateTime askedAt;
    QString question;
};

struct SpokenLine {
    QDateTime end;
    QDateTime start;
    QString text;
    bool operator==(const SpokenLine&) const = default;
};

struct InterviewerLine {
    QDateTime at;
    QString text;
};

struct AnswerPair {
    QString question;
    QString spoken;
    bool operator==(const AnswerPair&) const = default;
};

}  // namespace tandiq
