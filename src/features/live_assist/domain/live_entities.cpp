/*
 * Gives rounds and speakers their lower-case names and turns a round's name back into the round.
 * Both round directions read the same table, so a name written by roundName is read back by
 * roundOfName as the same round.
 */
#include "features/live_assist/domain/live_entities.h"

#include <array>

namespace tandiq {

namespace {

constexpr std::array<std::pair<InterviewRound, const char*>, 4> kRoundNames{{
    {InterviewRound::hr, "hr"},
    {InterviewRound::technical, "technical"},
    {InterviewRound::managerial, "managerial"},
    {InterviewRound::other, "other"},
}};

}  // namespace

QString speakerName(SpeakerLabel speaker) {
    switch (speaker) {
        case SpeakerLabel::you:
            return QStringLiteral("you");
        case SpeakerLabel::interviewer:
            return QStringLiteral("interviewer");
        case SpeakerLabel::unknown:
            return QStringLiteral("unknown");
    }
    return QStringLiteral("unknown");
}

// A value that has no row in the table comes out as "technical", the round a new InterviewPrep
// starts with.
QString roundName(InterviewRound round) {
    for (const auto& [value, name] : kRoundNames) {
        if (value == round) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("technical");
}

// The match is exact and case-sensitive: "hr" gives InterviewRound::hr, while "HR" or an empty
// name gives nullopt.
std::optional<InterviewRound> roundOfName(const QString& name) {
    for (const auto& [value, text] : kRoundNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

QString TranscriptLine::toString() const {
    return (speaker ? speakerName(*speaker) : QStringLiteral("-")) + QStringLiteral(": ") + text;
}

}  // namespace tandiq
