#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "features/practice/domain/practice_entities.h"
#include "features/practice/domain/practice_random.h"

namespace tandiq {

// What the daily mix decides from; the caller gathers it all.
struct MixInputs {
    int askedCount = 0;    // questions already in the session, skipped ones included
    int revisitCount = 0;  // how many of them are revisits
    int newCount = 0;      // how many of them are new topics
    int keyNewCount = 0;   // how many of the new-topic questions are on key skills
    QStringList sessionSkills;
    std::set<QString> keySkills;  // empty when the session has focus topics
    std::map<QString, int> levels;
    std::map<QString, int> recentCounts;  // questions per skill in the last 7 days
    std::vector<WeakPoint> openPoints;
    std::set<qint64> probedIds;  // weak points already revisited in this session
};

// The daily mix: what the next question is about. Revisits stay near two in
// five questions while candidates exist; key skills get about seven in ten
// new-topic questions when other skills exist. `inputs.sessionSkills` must
// not be empty.
MixPick pickNext(const MixInputs& inputs, PracticeRandom& random);

// Local midnight of the time's local calendar day, in the time's own zone.
QDateTime dayOf(const QDateTime& time);

// Whether a skill may rise a level: below 5, not raised yet on today's local
// day, and the three newest scored answers average 7 or more over at least
// two local days. `evidence` is newest first.
bool canLevelUp(const std::vector<LevelEvidence>& evidence, int level,
                const std::optional<QDateTime>& levelSince, const QDateTime& now);

// Consecutive local days with a scored answer, counted back from today (or
// from yesterday when there is none today). Days are those of `now`'s zone.
int practiceStreak(const std::vector<QDateTime>& times, const QDateTime& now);

// The mean score of the answered (scored, not skipped) questions.
std::optional<double> averageOf(const std::vector<PracticeQuestion>& questions);

// An average as shown with one decimal, rounded half away from zero on its
// shortest decimal form (7.25 gives "7.3", 7.35 gives "7.4").
QString oneDecimal(double value);

// An average out of ten with one decimal (7.26 gives "7.3"), or "—" without one.
QString averageText(const std::optional<double>& average);

}  // namespace tandiq
