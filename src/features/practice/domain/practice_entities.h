#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace tandiq {

// The AI's judgement of one answer.
struct AnswerFeedback {
    int score = 0;
    QStringList good;
    QStringList missed;
    std::optional<QString> weakPoint;

    bool operator==(const AnswerFeedback&) const = default;
};

// One question asked in a practice session.
struct PracticeQuestion {
    qint64 id = 0;
    qint64 sessionId = 0;
    QString skill;
    int level = 1;
    QString question;
    std::optional<QString> answer;
    std::optional<AnswerFeedback> feedback;
    bool skipped = false;
    bool isRevisit = false;
    std::optional<qint64> weakPointId;

    bool operator==(const PracticeQuestion&) const = default;
};

// A weak point as the daily mix sees it.
struct WeakPoint {
    qint64 id = 0;
    QString skill;
    QString description;
    bool open = true;
    int timesSeen = 1;

    bool operator==(const WeakPoint&) const = default;
};

struct SkillScore {
    QString skill;
    double avg = 0;
    QString note;

    bool operator==(const SkillScore&) const = default;
};

struct KeySkillProgress {
    QString skill;
    double avg = 0;
    int level = 1;

    bool operator==(const KeySkillProgress&) const = default;
};

// The end-of-session report.
struct DailyReport {
    QString summary;
    std::vector<SkillScore> perSkill;
    QStringList weakPoints;
    QStringList prepareTomorrow;
    QStringList levelUpRecommendations;
    QStringList levelUps;
    std::vector<KeySkillProgress> keySkillsProgress;

    bool operator==(const DailyReport&) const = default;
};

struct PracticeSession {
    qint64 id = 0;
    QDateTime startedAt;
    std::optional<QDateTime> endedAt;
    std::optional<DailyReport> report;
    QStringList focusTopics;
    std::vector<PracticeQuestion> questions;

    bool operator==(const PracticeSession&) const = default;
};

// One skill chip of the practice home.
struct SkillLevel {
    QString name;
    int level = 1;
    bool isKey = false;

    bool operator==(const SkillLevel&) const = default;
};

struct PracticeHome {
    std::vector<SkillLevel> skills;
    int openWeakPoints = 0;
    int streak = 0;

    bool operator==(const PracticeHome&) const = default;
};

// One row of the practice history.
struct PracticeSummary {
    qint64 id = 0;
    QDateTime startedAt;
    int plannedMinutes = 0;
    int answered = 0;
    bool finished = false;
    std::optional<double> average;

    bool operator==(const PracticeSummary&) const = default;
};

// The daily mix's pick: a new topic on a skill, or a revisit of a weak point.
struct NewTopic {
    QString skill;
    int level = 1;

    bool operator==(const NewTopic&) const = default;
};

struct Revisit {
    WeakPoint weakPoint;
    int level = 1;

    bool operator==(const Revisit&) const = default;
};

using MixPick = std::variant<NewTopic, Revisit>;

// One scored answer counted towards a level-up.
struct LevelEvidence {
    QDateTime day;
    int score = 0;
};

}  // namespace tandiq
