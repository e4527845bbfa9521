#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <variant>

#include "core/services/listening_guard/live_status.h"
#include "core/services/speech_to_text/stt_event.h"

namespace tandiq {

// The kind of interview; stored and sent by its name.
enum class InterviewRound { hr, technical, managerial, other };

// "hr", "technical", "managerial", "other".
QString roundName(InterviewRound round);
// The round of a name; none for any other text.
std::optional<InterviewRound> roundOfName(const QString& name);

// "you", "interviewer", "unknown": how a line's speaker is shown.
QString speakerName(SpeakerLabel speaker);

// What the candidate tells about the interview before listening.
struct InterviewPrep {
    QString company;
    QString role;
    InterviewRound round = InterviewRound::technical;
    QString jobDescription;
    // The bare name of the file the job description was read from.
    std::optional<QString> jobDescriptionFile;
    bool noJobDescription = false;
    bool useVoiceProfile = true;

    // A job description is given, or the candidate ticked that there is none.
    bool readyToStart() const { return hasJobDescription() || noJobDescription; }
    bool hasJobDescription() const { return !jobDescription.trimmed().isEmpty(); }

    bool operator==(const InterviewPrep&) const = default;
};

// The listen stream's events.
struct ListeningReady {
    bool operator==(const ListeningReady&) const = default;
};
struct ListeningCloudUnavailable {
    bool operator==(const ListeningCloudUnavailable&) const = default;
};
struct Heard {
    QString text;
    std::optional<SpeakerLabel> speaker;
    double start = 0;
    double end = 0;
    bool operator==(const Heard&) const = default;
};
using ListenEvent = std::variant<ListeningReady, ListeningCloudUnavailable, Heard>;

// One heard line of the rolling transcript.
struct TranscriptLine {
    QString text;
    std::optional<SpeakerLabel> speaker;

    // "<speaker>: <text>", "-" for a line without a speaker.
    QString toString() const;
    bool operator==(const TranscriptLine&) const = default;
};

enum class AnswerStatus { streaming, done, failed };

// One answer card.
struct QaItem {
    int id = 0;
    QString question;
    QString answer;
    AnswerStatus status = AnswerStatus::streaming;
    std::optional<QString> error;

    bool operator==(const QaItem&) const = default;
};

// An answer given earlier in the interview, sent along as context.
struct EarlierAnswer {
    QString answer;
    QString question;
    bool operator==(const EarlierAnswer&) const = default;
};

}  // namespace tandiq
