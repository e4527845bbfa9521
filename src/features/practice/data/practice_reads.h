#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

#include "core/database/session/database_session.h"
#include "core/database/tables/database_tables.h"
#include "core/glossary/glossary.h"
#include "core/profile/profile.h"
#include "features/practice/domain/practice_entities.h"

namespace tandiq::practice_reads {

// The readers every practice operation shares. They run on the database
// worker and read afresh each time.

PracticeQuestion toQuestion(const PracticeQuestionRow& row);
WeakPoint toWeak(const WeakPointRow& row);

// The session with its questions and report; PracticeMissing without a row.
PracticeSession session(DatabaseSession& db, const DatabaseTables& tables, qint64 id);
std::vector<PracticeQuestion> questionsOf(DatabaseSession& db, const DatabaseTables& tables,
                                          qint64 sessionId);
// A question row that is missing is an unexpected error.
PracticeQuestion question(DatabaseSession& db, const DatabaseTables& tables, qint64 id);
// Key-skill names in the order they were marked, each once.
QStringList keySkills(DatabaseSession& db, const DatabaseTables& tables);
std::map<QString, int> levels(DatabaseSession& db, const DatabaseTables& tables);
// Questions per skill asked in the seven days before `now`, skipped ones included.
std::map<QString, int> recentCounts(DatabaseSession& db, const QDateTime& now);
std::vector<WeakPoint> openWeak(DatabaseSession& db, const DatabaseTables& tables,
                                const QStringList& skills);
// At most twelve earlier question texts on the skill (any letter case) from
// other sessions, newest first.
QStringList askedBefore(DatabaseSession& db, const QString& skill, qint64 sessionId);

// The profile's skills whose category is exactly "technical", in profile order.
QStringList technical(const Profile& profile);

}  // namespace tandiq::practice_reads
