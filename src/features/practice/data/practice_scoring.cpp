#include <nlohmann/json.hpp>
#include <set>

#include "core/topics/topic_store.h"
#include "features/practice/data/json_texts.h"
#include "features/practice/data/practice_contexts.h"
#include "features/practice/data/practice_guard.h"
#include "features/practice/data/practice_reads.h"
#include "features/practice/data/practice_replies.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace reads = practice_reads;

namespace {

SqlCondition byId(qint64 id) {
    return where(QStringLiteral("\"id\" = ?"), {id});
}

QString jsonList(const QStringList& texts) {
    return QString::fromStdString(jsonTexts(texts).dump());
}

// Notes a weak point the scorer named: a new open row, or one more sighting of
// the open row of the same skill with the same normalised text.
void noteWeakPoint(DatabaseSession& session, const AppDatabase& db, const QString& skill,
                   const QString& description, const QDateTime& now) {
    const QString normalized = normalizeWeakPoint(description);
    if (normalized.isEmpty()) {
        return;
    }
    const std::optional<WeakPointRow> open = session.selectSingleOrNull(
        db.weakPoints(),
        where(QStringLiteral("\"open\" = 1 AND \"skill\" = ? AND \"normalized\" = ?"),
              {skill, normalized}));
    if (!open) {
        session.insert(db.weakPoints(),
                       WeakPointsCompanion::insert(skill, description.trimmed(), normalized, now));
        return;
    }
    WeakPointsCompanion seen;
    seen.timesSeen = open->timesSeen + 1;
    session.update(db.weakPoints(), seen, byId(open->id));
}

// Stores the score, keeps the weak points up to date and records the skill as
// a topic attempt; gives the question read again.
PracticeQuestion storeScore(DatabaseSession& session, const AppDatabase& db,
                            const PracticeQuestion& question, const AnswerFeedback& feedback,
                            const TopicRef& topic, const QDateTime& now) {
    PracticeQuestionsCompanion scored;
    scored.score = std::optional<qint64>(feedback.score);
    scored.good = jsonList(feedback.good);
    scored.missed = jsonList(feedback.missed);
    scored.weakPoint = feedback.weakPoint;
    session.update(db.practiceQuestions(), scored, byId(question.id));

    std::optional<WeakPointRow> probed;
    if (question.isRevisit && question.weakPointId) {
        probed = session.selectSingleOrNull(db.weakPoints(), byId(*question.weakPointId));
        if (probed && !probed->open) {
            probed.reset();
        }
    }
    if (probed) {
        WeakPointsCompanion change;
        if (feedback.score < 7) {
            change.timesSeen = probed->timesSeen + 1;
        } else {
            change.open = false;
            change.closedAt = std::optional<QDateTime>(now);
        }
        session.update(db.weakPoints(), change, byId(probed->id));
    }
    if (feedback.weakPoint &&
        (!probed || normalizeWeakPoint(*feedback.weakPoint) != probed->normalized)) {
        noteWeakPoint(session, db, question.skill, *feedback.weakPoint, now);
    }

    QString reason = feedback.weakPoint.value_or(QString());
    if (reason.isEmpty() && !feedback.missed.empty()) {
        reason = feedback.missed.front();
    }
    TopicStore::recordIn(session, db.improveTopics(),
                         {TopicAttempt{
                             .at = now,
                             .category = topic.category,
                             .missed = feedback.missed,
                             .name = topic.name,
                             .reason = reason,
                             .score = feedback.score,
                             .sessionId = question.sessionId,
                             .source = QStringLiteral("practice"),
                         }});
    return reads::question(session, db, question.id);
}

}  // namespace

QCoro::Task<PracticeQuestion> PracticeRepositoryImpl::doSubmitAnswer(qint64 questionId,
                                                                     QString answer) {
    const QString trimmed = answer.trimmed();
    if (trimmed.isEmpty()) {
        throw PracticeInvalid(QStringLiteral("Type an answer, or Skip."));
    }
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<PracticeQuestion> readQuestion =
        db->run([db, questionId](DatabaseSession& session) {
            return reads::question(session, *db, questionId);
        });
    const PracticeQuestion question = co_await std::move(readQuestion);
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    const QStringList glossary = buildGlossary(profile);

    // The answer is kept whatever the AI replies. It goes to disk while the AI
    // reads it, so the candidate waits for one commit after the reply, not two.
    PracticeQuestionsCompanion answered;
    answered.answer = std::optional<QString>(trimmed);
    QCoro::Task<> storeAnswer = db->run([db, answered, questionId](DatabaseSession& session) {
        session.update(db->practiceQuestions(), answered, byId(questionId));
    });

    std::function<QString()> context = [question, trimmed, glossary]() {
        return scoreContext(question, trimmed, glossary);
    };
    QString reply;
    std::exception_ptr askFailure;
    try {
        QCoro::Task<QString> ask = askAi(QStringLiteral("practice_score"), std::move(context));
        reply = co_await std::move(ask);
    } catch (...) {
        askFailure = std::current_exception();
    }
    co_await std::move(storeAnswer);
    if (askFailure) {
        std::rethrow_exception(askFailure);
    }
    const AnswerFeedback feedback = parseFeedback(reply);

    const TopicRef topic = matchTopic(question.skill, profile.skills);
    const QDateTime scoredAt = now();
    // One transaction: the score never stands without its weak points and topic,
    // and a scored answer costs one commit to disk, not one per row touched.
    QCoro::Task<PracticeQuestion> store =
        db->transaction([db, question, feedback, topic, scoredAt](DatabaseSession& session) {
            return storeScore(session, *db, question, feedback, topic, scoredAt);
        });
    PracticeQuestion result = co_await std::move(store);
    co_return result;
}

QCoro::Task<PracticeQuestion> PracticeRepositoryImpl::doSkip(qint64 questionId) {
    std::shared_ptr<AppDatabase> db = database_;
    PracticeQuestionsCompanion skipped;
    skipped.skipped = true;
    QCoro::Task<PracticeQuestion> job =
        db->run([db, skipped, questionId](DatabaseSession& session) {
            session.update(db->practiceQuestions(), skipped, byId(questionId));
            return reads::question(session, *db, questionId);
        });
    PracticeQuestion question = co_await std::move(job);
    co_return question;
}

namespace {

// The key-skill progress of the day: each key technical skill, in profile
// order, with the average of its scored questions and its current level.
std::vector<KeySkillProgress> keyProgress(DatabaseSession& session, const AppDatabase& db,
                                          const QStringList& technical,
                                          const std::vector<PracticeQuestion>& scored) {
    const QStringList keyNames = reads::keySkills(session, db);
    const std::set<QString> keys(keyNames.begin(), keyNames.end());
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
        if (const std::optional<double> average = averageOf(onSkill)) {
            const auto level = levels.find(skill);
            progress.push_back(
                KeySkillProgress{skill, *average, level == levels.end() ? 1 : level->second});
        }
    }
    return progress;
}

QStringList applyLevelUps(DatabaseSession& session, const AppDatabase& db,
                          const QStringList& technical, const std::map<QString, int>& levels,
                          const QStringList& recommendations, const QDateTime& now) {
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
        if (!technicalLower.contains(name.toLower())) {
            continue;
        }
        const auto found = levels.find(name);
        const int level = found == levels.end() ? 1 : found->second;
        SelectQuery query;
        query.condition =
            where(QStringLiteral("\"skill\" = ? AND \"level\" = ? AND \"score\" IS NOT NULL AND "
                                 "\"skipped\" = 0"),
                  {name, level});
        query.orderBy = QStringLiteral("\"asked_at\" DESC, \"id\" DESC");
        query.limit = 3;
        std::vector<LevelEvidence> evidence;
        for (const PracticeQuestionRow& row : session.select(db.practiceQuestions(), query)) {
            evidence.push_back(LevelEvidence{row.askedAt, static_cast<int>(*row.score)});
        }
        const auto raised = since.find(name);
        const std::optional<QDateTime> levelSince =
            raised == since.end() ? std::nullopt : std::optional<QDateTime>(raised->second);
        if (!canLevelUp(evidence, level, levelSince, now)) {
            continue;
        }
        SkillLevelsCompanion row = SkillLevelsCompanion::insert(name, now, now);
        row.level = level + 1;
        session.upsert(db.skillLevels(), row);
        since[name] = now;
        lines.push_back(name + QStringLiteral(" → level ") + QString::number(level + 1));
    }
    return lines;
}

}  // namespace

QCoro::Task<PracticeSession> PracticeRepositoryImpl::doFinishSession(qint64 sessionId) {
    std::shared_ptr<AppDatabase> db = database_;
    const QDateTime endedAt = now();
    QCoro::Task<std::vector<PracticeQuestion>> end = db->run([db, sessionId,
                                                              endedAt](DatabaseSession& session) {
        PracticeSessionsCompanion ended;
        ended.endedAt = std::optional<QDateTime>(endedAt);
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
    const std::vector<PracticeQuestion> scored = co_await std::move(end);
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    const QStringList technical = reads::technical(profile);
    QCoro::Task<std::map<QString, int>> readLevels =
        db->run([db](DatabaseSession& session) { return reads::levels(session, *db); });
    const std::map<QString, int> levels = co_await std::move(readLevels);

    DailyReport report;
    report.summary = QStringLiteral("No questions answered.");
    if (!scored.empty()) {
        QCoro::Task<QStringList> readOpen = db->run([db](DatabaseSession& session) {
            QStringList descriptions;
            SelectQuery query;
            query.condition = where(QStringLiteral("\"open\" = 1"));
            query.orderBy = QStringLiteral("\"id\" ASC");
            for (const WeakPointRow& row : session.select(db->weakPoints(), query)) {
                descriptions.push_back(row.description);
            }
            return descriptions;
        });
        const QStringList open = co_await std::move(readOpen);
        std::vector<std::pair<QString, int>> technicalLevels;
        for (const QString& skill : technical) {
            const auto level = levels.find(skill);
            technicalLevels.emplace_back(skill, level == levels.end() ? 1 : level->second);
        }
        std::function<QString()> context = [scored, open, technicalLevels]() {
            return reportContext(scored, open, technicalLevels);
        };
        QCoro::Task<QString> ask = askAi(QStringLiteral("practice_report"), std::move(context));
        const QString reply = co_await std::move(ask);
        report = parseReport(reply);
    }

    const QStringList recommendations = report.levelUpRecommendations;
    const QDateTime finishedAt = now();
    QCoro::Task<PracticeSession> store =
        db->run([db, sessionId, report, technical, levels, recommendations, scored,
                 finishedAt](DatabaseSession& session) {
            DailyReport stored = report;
            stored.levelUps =
                applyLevelUps(session, *db, technical, levels, recommendations, finishedAt);
            stored.keySkillsProgress = keyProgress(session, *db, technical, scored);
            PracticeSessionsCompanion written;
            written.report = std::optional<QString>(reportToJson(stored));
            session.update(db->practiceSessions(), written, byId(sessionId));
            return reads::session(session, *db, sessionId);
        });
    PracticeSession finished = co_await std::move(store);
    co_return finished;
}

}  // namespace tandiq
