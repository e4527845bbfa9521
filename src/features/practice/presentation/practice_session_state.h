#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <vector>

#include "core/error/error_change.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// Where a spoken practice session stands, in the order it usually passes.
enum class SessionPhase { loadingQuestion, answering, scoring, feedback, finishing, done, failed };

// What the voice pipeline is doing.
enum class VoiceStatus { off, speaking, preparing, listening, finishing, unavailable };

// The fields a change of PracticeSessionState gives. A field left out keeps
// its value, except `retry`, which is cleared unless given; the error follows
// its ErrorChange: cleared unless set or kept.
// A `current` or `report` given as none keeps the old value too.
struct PracticeSessionChange {
    std::optional<SessionPhase> phase{};
    std::optional<PracticeQuestion> current{};
    std::optional<std::vector<PracticeQuestion>> answered{};
    std::optional<std::chrono::seconds> remaining{};
    std::optional<bool> timeUp{};
    std::optional<QString> draft{};
    std::optional<DailyReport> report{};
    ErrorChange error{};
    std::optional<SessionPhase> retry{};
    std::optional<bool> muted{};
    std::optional<bool> typing{};
    std::optional<VoiceStatus> voice{};
};

// One practice session on screen: the question, the answer as it stands,
// the clock, the voice pipeline and, once done, the report.
struct PracticeSessionState {
    qint64 id = 0;
    SessionPhase phase = SessionPhase::loadingQuestion;
    // The question on screen; after scoring, the scored question.
    std::optional<PracticeQuestion> current{};
    // The questions scored in this visit, in order.
    std::vector<PracticeQuestion> answered{};
    // Time left of the planned minutes, never below zero.
    std::chrono::seconds remaining{0};
    bool timeUp = false;
    QString draft{};
    std::optional<DailyReport> report{};
    // A message for the screen to show once.
    std::optional<QString> error{};
    // With `failed`: the step that retry repeats.
    std::optional<SessionPhase> retry{};
    bool muted = false;
    bool typing = false;
    VoiceStatus voice = VoiceStatus::off;

    PracticeSessionState copyWith(PracticeSessionChange change) const {
        PracticeSessionState next = *this;
        next.phase = change.phase.value_or(phase);
        if (change.current) {
            next.current = std::move(change.current);
        }
        if (change.answered) {
            next.answered = std::move(*change.answered);
        }
        next.remaining = change.remaining.value_or(remaining);
        next.timeUp = change.timeUp.value_or(timeUp);
        if (change.draft) {
            next.draft = std::move(*change.draft);
        }
        if (change.report) {
            next.report = std::move(change.report);
        }
        next.error = change.error.appliedTo(error);
        next.retry = change.retry;
        next.muted = change.muted.value_or(muted);
        next.typing = change.typing.value_or(typing);
        next.voice = change.voice.value_or(voice);
        return next;
    }
};

}  // namespace tandiq
