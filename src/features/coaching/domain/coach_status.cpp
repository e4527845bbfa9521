/*
 * Converts coaching statuses to and from their stored text and tells which ones leave work to do.
 * Both conversions search one table, so a name that was written can be read back.
 */
#include "features/coaching/domain/coach_status.h"

#include <array>
#include <utility>

namespace tandiq {

namespace {

// A new status needs an entry here and a larger array size; without the entry its name is a null
// string. Changing a text makes rows stored with the old one unreadable.
constexpr std::array<std::pair<CoachStatus, const char*>, 7> kNames{{
    {CoachStatus::pending, "pending"},
    {CoachStatus::transcribing, "transcribing"},
    {CoachStatus::coaching, "coaching"},
    {CoachStatus::done, "done"},
    {CoachStatus::failed, "failed"},
    {CoachStatus::noMic, "noMic"},
    {CoachStatus::liveLines, "liveLines"},
}};

}  // namespace

QString coachStatusName(CoachStatus status) {
    for (const auto& [value, name] : kNames) {
        if (value == status) {
            return QString::fromLatin1(name);
        }
    }
    return QString();
}

std::optional<CoachStatus> parseCoachStatus(const std::optional<QString>& name) {
    if (!name) {
        return std::nullopt;
    }
    for (const auto& [value, text] : kNames) {
        // The comparison is case-sensitive: "nomic" gives no status.
        if (*name == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

// A failed session counts as finished, so it is not picked up again until its status changes.
bool isUnfinished(CoachStatus status) {
    switch (status) {
        case CoachStatus::pending:
        case CoachStatus::transcribing:
        case CoachStatus::coaching:
        case CoachStatus::liveLines:
            return true;
        case CoachStatus::done:
        case CoachStatus::failed:
        case CoachStatus::noMic:
            return false;
    }
    return false;
}

}  // namespace tandiq
