/*
 * Turns rows of the practice tables into the domain objects the repository works with. A session
 * is put together from its own row, its questions in id order and, once one is stored, its report,
 * which goes through the same parser as the AI's reply. The other readers collect what choosing
 * the next question needs: skills, levels, recent counts, open weak points and earlier question
 * texts. Nothing here writes or keeps state, so a result is only as current as the call that made
 * it.
 */
#include "features/practice/data/practice_reads.h"

#include <QStringList>
#include <set>
#include <stdexcept>

#include "core/ai/ai_json.h"
#include "core/error/format_exception.h"
#include "core/services/llm/llm_service.h"
#include "core/services/llm/retry_on_rate_limit.h"
#include "features/practice/data/practice_guard.h"
#include "features/practice/data/practice_replies.h"

namespace tandiq::practice_reads {

namespace {

SqlCondition byId(qint64 id) {
    return where(QStringLiteral("\"id\" = ?"), {id});
}

}  // namespace

PracticeQuestion toQuestion(const PracticeQuestionRow& row) {
    PracticeQuestion question{
        .id = row.id,
        .sessionId = row.sessionId,
        .skill = row.skill,
        .level = static_cast<int>(row.level),
        .question = row.question,
        .answer = row.answer,
        .feedback = std::nullopt,
        .skipped = row.skipped,
        .isRevisit = row.isRevisit,
        .weakPointId = row.weakPointId,
    };
    // The score alone decides whether there is feedback. A row without one, such as an answer
    // whose scoring failed, gets none whatever its other feedback columns hold. A score of 0 still
    // gives feedback, because the test is for null and not for zero.
    if (row.score) {
        question.feedback = AnswerFeedback{static_cast<int>(*row.score), decodeStrings(row.good),
                                           decodeStrings(row.missed), row.weakPoint};
    }
    return question;
}

WeakPoint toWeak(const WeakPointRow& row) {
    return WeakPoint{row.id, row.skill, row.description, row.open, static_cast<int>(row.timesSeen)};
}

PracticeSession session(DatabaseSession& db, const DatabaseTables& tables, qint64 id) {
    const std::optional<PracticeSessionRow> row =
        db.selectSingleOrNull(tables.practiceSessions(), byId(id));
    if (!row) {
        throw PracticeMissing();
    }
    PracticeSession session{
        .id = row->id,
        .startedAt = row->startedAt,
        .endedAt = row->endedAt,
        .report = std::nullopt,
        .focusTopics = decodeStrings(row->focusTopics),
        .questions = questionsOf(db, tables, id),
    };
    // A stored text that holds no usable JSON object throws from here, so the whole session fails
    // to load rather than appearing without its report.
    if (row->report) {
        session.report = parseReport(*row->report);
    }
    return session;
}

std::vector<PracticeQuestion> questionsOf(DatabaseSession& db, const DatabaseTables& tables,
                                          qint64 sessionId) {
    SelectQuery query;
    query.condition = where(QStringLiteral("\"session_id\" = ?"), {sessionId});
    query.orderBy = QStringLiteral("\"id\" ASC");
    std::vector<PracticeQuestion> questions;
    for (const PracticeQuestionRow& row : db.select(tables.practiceQuestions(), query)) {
        questions.push_back(toQuestion(row));
    }
    return questions;
}

PracticeQuestion question(DatabaseSession& db, const DatabaseTables& tables, qint64 id) {
    const std::optional<PracticeQuestionRow> row =
        db.selectSingleOrNull(tables.practiceQuestions(), byId(id));
    // A plain runtime error, unlike the PracticeMissing of session(), so the two cases stay
    // distinguishable to whoever catches them.
    if (!row) {
        throw std::runtime_error("No practice question has the id " + std::to_string(id));
    }
    return toQuestion(*row);
}

QStringList keySkills(DatabaseSession& db, const DatabaseTables& tables) {
    const std::optional<ContextDocument> document = db.selectSingleOrNull(
        tables.contextDocuments(), where(QStringLiteral("\"kind\" = ?"), {"key_skills"}));
    QStringList names;
    if (!document) {
        return names;
    }
    // The set only tells whether a name was seen; the list keeps the stored order, which the set
    // would sort away. Names are compared exactly: "SQL", "Go", "SQL" gives "SQL", "Go", while
    // "sql" would be an entry of its own.
    std::set<QString> seen;
    for (const QString& name : decodeStrings(document->content)) {
        if (seen.insert(name).second) {
            names.push_back(name);
        }
    }
    return names;
}

std::map<QString, int> levels(DatabaseSession& db, const DatabaseTables& tables) {
    std::map<QString, int> levels;
    for (const SkillLevelRow& row : db.select(tables.skillLevels())) {
        levels[row.skillName] = static_cast<int>(row.level);
    }
    return levels;
}

std::map<QString, int> recentCounts(DatabaseSession& db, const QDateTime& now) {
    std::map<QString, int> counts;
    // 604800 seconds are seven days of 86400, so the window is a fixed 168 hours, and a question
    // asked exactly at its start still counts. A skill with no question in it has no entry in the
    // map, not a zero.
    const std::vector<SqlRow> rows = db.customSelect(
        QStringLiteral("SELECT skill, COUNT(*) FROM practice_questions WHERE asked_at >= ? "
                       "GROUP BY skill"),
        {now.toSecsSinceEpoch() - 604800});
    for (const SqlRow& row : rows) {
        counts[row.at(0).toText()] = static_cast<int>(row.at(1).toInt64());
    }
    return counts;
}

std::vector<WeakPoint> openWeak(DatabaseSession& db, const DatabaseTables& tables,
                                const QStringList& skills) {
    const std::set<QString> wanted(skills.begin(), skills.end());
    SelectQuery query;
    query.condition = where(QStringLiteral("\"open\" = 1"));
    query.orderBy = QStringLiteral("\"id\" ASC");
    std::vector<WeakPoint> points;
    // The skill filter runs here on exact names, after the query has fetched the open points of
    // every skill; an empty skill list therefore gives no points.
    for (const WeakPointRow& row : db.select(tables.weakPoints(), query)) {
        if (wanted.contains(row.skill)) {
            points.push_back(toWeak(row));
        }
    }
    return points;
}

QStringList askedBefore(DatabaseSession& db, const QString& skill, qint64 sessionId) {
    // Equal asking times fall back to the higher id, so the cut at twelve is stable. The current
    // session is left out because gatherInputs supplies its questions separately, as askedToday.
    const std::vector<SqlRow> rows = db.customSelect(
        QStringLiteral("SELECT question FROM practice_questions WHERE LOWER(skill) = ? AND "
                       "session_id != ? ORDER BY asked_at DESC, id DESC LIMIT 12"),
        {skill.toLower(), sessionId});
    QStringList texts;
    for (const SqlRow& row : rows) {
        texts.push_back(row.at(0).toText());
    }
    return texts;
}

QStringList technical(const Profile& profile) {
    QStringList names;
    for (const Skill& skill : profile.skills) {
        if (skill.category == QStringLiteral("technical")) {
            names.push_back(skill.name);
        }
    }
    return names;
}

}  // namespace tandiq::practice_reads
