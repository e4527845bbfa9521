#pragma once

#include <QString>
#include <optional>

#include "features/coaching/domain/coaching_entities.h"

namespace tandiq {

// The last job that failed: its message and the session it belongs to.
struct CoachingFailureNote {
    QString message;
    qint64 sessionId = 0;
    bool operator==(const CoachingFailureNote&) const = default;
};

// What the coaching queue publishes. All three empty (the initial state):
// no job runs and nothing is to be reported.
struct CoachingState {
    // The latest progress of the running job.
    std::optional<CoachingStage> stage{};
    // The last job that completed.
    std::optional<CoachingFinished> finished{};
    // The last job that failed.
    std::optional<CoachingFailureNote> failure{};

    bool operator==(const CoachingState&) const = default;

    bool isEmpty() const { return !stage && !finished && !failure; }

    // The running job's progress when it is `sessionId`'s, else none.
    std::optional<CoachingStage> stageOf(qint64 sessionId) const {
        return stage && stage->sessionId == sessionId ? stage : std::nullopt;
    }
    // The failure message when the last failed job was `sessionId`'s, else none.
    std::optional<QString> failureOf(qint64 sessionId) const {
        return failure && failure->sessionId == sessionId ? std::optional<QString>(failure->message)
                                                          : std::nullopt;
    }
    // Whether any part of the state is about `sessionId` (a view showing that
    // session then reads its stored coaching again).
    bool concerns(qint64 sessionId) const {
        return (stage && stage->sessionId == sessionId) ||
               (finished && finished->sessionId == sessionId) ||
               (failure && failure->sessionId == sessionId);
    }
};

}  // namespace tandiq
