#pragma once

#include <optional>
#include <vector>

#include "core/error/error_change.h"
#include "features/live_assist/domain/live_entities.h"

namespace tandiq {

// The fields a change of LiveAssistState gives; every field left out keeps
// its value. The error follows its ErrorChange: cleared unless set or kept.
struct LiveAssistChange {
    std::optional<bool> hasVoiceProfile{};
    std::optional<bool> speechUnavailable{};
    std::optional<LiveStatus> status{};
    std::optional<InterviewPrep> prep{};
    std::optional<std::vector<TranscriptLine>> transcript{};
    std::optional<std::vector<QaItem>> items{};
    std::optional<bool> compact{};
    ErrorChange error{};
};

// What live assist shows: the listening status, the prep being edited, the
// rolling transcript (oldest first) and the answer cards (newest first).
struct LiveAssistState {
    static constexpr int kMaxTranscriptLines = 200;

    bool hasVoiceProfile = false;
    // The transcription said cloud speech is unavailable since the last heard line.
    bool speechUnavailable = false;
    LiveStatus status = LiveStatus::idle;
    InterviewPrep prep;
    std::vector<TranscriptLine> transcript;
    std::vector<QaItem> items;
    bool compact = false;
    // A message for the screen to show once.
    std::optional<QString> error;

    LiveAssistState copyWith(LiveAssistChange change) const {
        LiveAssistState next = *this;
        next.hasVoiceProfile = change.hasVoiceProfile.value_or(hasVoiceProfile);
        next.speechUnavailable = change.speechUnavailable.value_or(speechUnavailable);
        next.status = change.status.value_or(status);
        if (change.prep) {
            next.prep = std::move(*change.prep);
        }
        if (change.transcript) {
            next.transcript = std::move(*change.transcript);
        }
        if (change.items) {
            next.items = std::move(*change.items);
        }
        next.compact = change.compact.value_or(compact);
        next.error = change.error.appliedTo(error);
        return next;
    }

    // Listening is being set up or running.
    bool isActive() const {
        return status == LiveStatus::starting || status == LiveStatus::listening;
    }
};

}  // namespace tandiq
