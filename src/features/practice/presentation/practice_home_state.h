#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "core/error/error_change.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq {

// What the practice home shows: the skills with their levels (key skills
// first), the open weak points and the streak, the chosen session length, the
// newest session, and the last failure's message.
struct PracticeHomeState {
    bool loading = true;
    std::vector<SkillLevel> skills;
    int openWeakPoints = 0;
    int streak = 0;
    int minutes = 30;
    std::optional<PracticeSummary> lastSession;
    bool starting = false;
    std::optional<QString> error;

    // The fields a change sets; a given home replaces skills, weak points and
    // streak. The error follows its ErrorChange: cleared unless set or kept.
    struct Changes {
        std::optional<bool> loading{};
        std::optional<PracticeHome> home{};
        std::optional<int> minutes{};
        std::optional<std::optional<PracticeSummary>> lastSession{};
        std::optional<bool> starting{};
        ErrorChange error{};
    };

    bool canStart() const { return !loading && !starting && !skills.empty(); }

    PracticeHomeState copyWith(Changes changes) const {
        PracticeHomeState copy = *this;
        if (changes.loading) {
            copy.loading = *changes.loading;
        }
        if (changes.home) {
            copy.skills = std::move(changes.home->skills);
            copy.openWeakPoints = changes.home->openWeakPoints;
            copy.streak = changes.home->streak;
        }
        if (changes.minutes) {
            copy.minutes = *changes.minutes;
        }
        if (changes.lastSession) {
            copy.lastSession = std::move(*changes.lastSession);
        }
        if (changes.starting) {
            copy.starting = *changes.starting;
        }
        copy.error = changes.error.appliedTo(error);
        return copy;
    }

    bool operator==(const PracticeHomeState&) const = default;
};

}  // namespace tandiq
