/*
 * Control runs through doFinishSession: closeSession gives the scored questions, the profile and
 * stored levels are read, writeReport asks the AI, and storeReport saves the outcome. The database
 * work is split into separate jobs around the AI call, so data passes between the steps as copies.
 * The AI only recommends level-ups; applyLevelUps checks each against stored answers before
 * anything is raised. An error thrown in a step ends the sequence, so a failed AI call leaves the
 * session ended with no report written by that run.
 */
#include <set>

#include "features/practice/data/practice_contexts.h"
#include "features/practice/data/practice_reads.h"
#include "features/practice/data/practice_replies.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/practice_rules.h"

// Finishing a practice session: it is closed, the AI writes the day's report
// over its scored questions, and the report is stored with the level-ups and
// the key-skill progress the session earned.
namespace tandiq {

namespace reads = practice_reads;

namespace {

// Closes the session (when it is still open) and gives its scored questions:
// those with feedback that were not skipped.
QCoro::Task<std::vector<PracticeQuestion>> closeSession(std::shared_ptr<AppDatabase> db,
                                                        qint64 sessionId, QDateTime endedAt) {
    // The job holds its own reference to the database, which therefore outlives it even if the
    // caller goes away.
    return db->run([db, sessionId, endedAt](DatabaseSession& session) {
        PracticeSessionsCompanion ended;
        ended.endedAt = std::optional<QDateTime>(endedAt);
        // The ended_at condition keeps the first end time when a session is finished again; the
        // questions are still read then, so a report can be written on a later try.
        session.update(db->practiceSessions(), ended,
                       where(QStringLiteral("\"id\" = ? AND \"ended_at\" IS NULL"), {sessionId}));
        std::vector<PracticeQuestion> scored;
        for (PracticeQuestion& question : reads::questionsOf(session, *db, sessionId)) {
            if (question.feedback && !question.skipped) {
                scored.push_back(std::move(question));
            }
        }
        return scored;
    });
}

// Read before the AI is asked. The result serves both as input to the report and as the starting
// levels for applyLevelUps.
QCoro::Task<std::map<QString, int>> readLevels(std::shared_ptr<AppDatabase> db) {
    return db->run([db](DatabaseSession& session) { return reads::levels(session, *db); });
}

// The descriptions of the open weak points, oldest first.
QCoro::Task<QStringList> readOpenWeakPoints(std::shared_ptr<AppDatabase> db) {
    return db->run([db](DatabaseSession& session) {
        QStringList descriptions;
        SelectQuery query;
        query.condition = where(QStringLiteral("\"open\" = 1"));
        query.orderBy = QStringLiteral("\"id\" ASC");
        for (const WeakPointRow& row : session.select(db->weakPoints(), query)) {
            descriptions.push_back(row.description);
        }
        return descriptions;
    });
}

// Each technical skill with its level (1 until it has one).
std::vector<std::pair<QString, int>> technicalLevelsOf(const QStringList& technical,
                                                       const std::map<QString, int>& levels) {
    std::vector<std::pair<QString, int>> technicalLevels;
    for (const QString& skill : technical) {
        const auto level = levels.find(skill);
        technicalLevels.emplace_back(skill, level == levels.end() ? 1 : level->second);
    }
    return technicalLevels;
}

// The key-skill progress of the day: each key technical skill, in profile
// order, with the average of its scored questions and its current level.
std::vector<KeySkillProgress> keyProgress(DatabaseSession& session, const AppDatabase& db,
                                          const QStringList& technical,
                                          const std::vector<PracticeQuestion>& scored) {
    const QStringList keyNames = reads::keySkills(session, db);
    const std::set<QString> keys(keyNames.begin(), keyNames.end());
    // Levels are read afresh instead of being passed in, because applyLevelUps has just run in the
    // same job and may have raised some; the progress shows the level after the raise.
    const std::map<QString, int> levels = reads::levels(session, db);
    std::vector<KeySkillProgress> progress;
    for (const QString& skill : technical) {
        if (!keys.contains(skill)) {
            continue;
        }
        std::vector<PracticeQuestion> onSkill;
        for (const PracticeQuestion& question : scored) {
            if (question.skill == skill) {
                onSkill.push_back(question);
            }
        }
        // A skill for which averageOf gives no average is left out of the progress instead of
        // being shown with a zero.
        if (const std::optional<double> average = averageOf(onSkill)) {
            const auto level = levels.find(skill);
            progress.push_back(
                KeySkillProgress{skill, *average, level == levels.end() ? 1 : level->second});
        }
    }
    return progress;
}

// Raises the recommended skills that pass the checks and returns one display line for each raise.
// A recommendation must name a technical skill and then satisfy canLevelUp with its latest scored
// answers at the current level. A skill at 2 that passes is stored at 3 and gives a line ending in
// "→ level 3".
QStringList applyLevelUps(DatabaseSession& session, const AppDatabase& db,
                          const QStringList& technical, const std::map<QString, int>& levels,
                          const QStringList& recommendations, const QDateTime& now) {
    // The date each skill reached its present level. A skill without a row has none, which reaches
    // canLevelUp as nullopt.
    std::map<QString, QDateTime> since;
    for (const SkillLevelRow& row : session.select(db.skillLevels())) {
        since[row.skillName] = row.levelSince;
    }
    std::set<QString> technicalLower;
    for (const QString& name : technical) {
        technicalLower.insert(name.toLower());
    }
    QStringList lines;
    for (const QString& name : recommendations) {
        // The names come from the AI's reply, so ones outside the profile's technical skills are
        // dropped; letter case is ignored here.
        if (!technicalLower.contains(name.toLower())) {
            continue;
        }
        // The level comes from the map passed in, which this loop never changes, so a name
        // recommended twice cannot climb two levels in one session.
        const auto found = levels.find(name);
        const int level = found == levels.end() ? 1 : found->second;
        SelectQuery query;
        // Only answers given at the current level count, so those that earned an earlier level
        // cannot earn the next one. Skipped questions are excluded, and the id settles the order
        // of questions asked at the same time.
        query.condition =
            where(QStringLiteral("\"skill\" = ? AND \"level\" = ? AND \"score\" IS NOT NULL AND "
                                 "\"skipped\" = 0"),
                  {name, level});
        query.orderBy = QStringLiteral("\"asked_at\" DESC, \"id\" DESC");
        query.limit = 3;
        std::vector<LevelEvidence> evidence;
        for (const PracticeQuestionRow& row : session.select(db.practiceQuestions(), query)) {
            // The query admits only rows with a score, which is what makes this dereference valid.
            evidence.push_back(LevelEvidence{row.askedAt, static_cast<int>(*row.score)});
        }
        const auto raised = since.find(name);
        const std::optional<QDateTime> levelSince =
            raised == since.end() ? std::nullopt : std::optional<QDateTime>(raised->second);
        if (!canLevelUp(evidence, level, levelSince, now)) {
            continue;
        }
        SkillLevelsCompanion row = SkillLevelsCompanion::insert(name, now, now);
        // A skill that had no row starts from the default 1 and so gets its first row at level 2.
        row.level = level + 1;
        session.upsert(db.skillLevels(), row);
        // If the same name comes again in this list, canLevelUp sees the new date instead of the
        // old one.
        since[name] = now;
        lines.push_back(name + QStringLiteral(" → level ") + QString::number(level + 1));
    }
    return lines;
}

// Stores the report with the level-ups it recommends that the evidence
// allows and the key-skill progress, and gives the finished session.
QCoro::Task<PracticeSession> storeReport(std::shared_ptr<AppDatabase> db, qint64 sessionId,
                                         DailyReport report, QStringList technical,
                                         std::map<QString, int> levels,
                                         std::vector<PracticeQuestion> scored,
                                         QDateTime finishedAt) {
    return db->run([db, sessionId, report = std::move(report), technical = std::move(technical),
                    levels = std::move(levels), scored = std::move(scored),
                    finishedAt](DatabaseSession& session) {
        // The captured report is const inside the lambda, so the level-ups and progress are filled
        // into a copy.
        DailyReport stored = report;
        // Level-ups must come before keyProgress, which reads the levels this call writes.
        stored.levelUps = applyLevelUps(session, *db, technical, levels,
                                        report.levelUpRecommendations, finishedAt);
        stored.keySkillsProgress = keyProgress(session, *db, technical, scored);
        PracticeSessionsCompanion written;
        written.report = std::optional<QString>(reportToJson(stored));
        session.update(db->practiceSessions(), written,
                       where(QStringLiteral("\"id\" = ?"), {sessionId}));
        // Read back after the update, so the returned session carries the report just stored.
        return reads::session(session, *db, sessionId);
    });
}

}  // namespace

QCoro::Task<DailyReport> PracticeRepositoryImpl::writeReport(std::vector<PracticeQuestion> scored,
                                                             QStringList technical,
                                                             std::map<QString, int> levels) {
    // With nothing scored there is nothing to judge, so the AI is not called and a fixed summary
    // is returned.
    if (scored.empty()) {
        DailyReport report;
        report.summary = QStringLiteral("No questions answered.");
        co_return report;
    }
    QCoro::Task<QStringList> readOpen = readOpenWeakPoints(database_);
    const QStringList open = co_await std::move(readOpen);
    // The context is handed over as a function that builds the text when called. It captures
    // copies, so it doesn't depend on this coroutine's locals.
    std::function<QString()> context = [scored, open,
                                        technicalLevels = technicalLevelsOf(technical, levels)]() {
        return reportContext(scored, open, technicalLevels);
    };
    QCoro::Task<QString> ask = askAi(QStringLiteral("practice_report"), std::move(context));
    const QString reply = co_await std::move(ask);
    co_return parseReport(reply);
}

// The clock is read twice: the first time becomes the session's end, the second, taken after the
// AI has replied, dates any level-ups.
QCoro::Task<PracticeSession> PracticeRepositoryImpl::doFinishSession(qint64 sessionId) {
    QCoro::Task<std::vector<PracticeQuestion>> close = closeSession(database_, sessionId, now());
    const std::vector<PracticeQuestion> scored = co_await std::move(close);
    QCoro::Task<Profile> readProfile = profile();
    const QStringList technical = reads::technical(co_await std::move(readProfile));
    QCoro::Task<std::map<QString, int>> read = readLevels(database_);
    const std::map<QString, int> levels = co_await std::move(read);
    QCoro::Task<DailyReport> write = writeReport(scored, technical, levels);
    const DailyReport report = co_await std::move(write);
    QCoro::Task<PracticeSession> store =
        storeReport(database_, sessionId, report, technical, levels, scored, now());
    PracticeSession finished = co_await std::move(store);
    co_return finished;
}

}  // namespace tandiq
