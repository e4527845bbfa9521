/*
 * Implements the repository's work for the practice home: the skill chips and streak, the choice
 * of key skills, past sessions and the topics to improve. Operations that change something write
 * first and then read the result again, so the caller gets the stored state instead of a locally
 * patched one. Adding a key skill goes through the profile, then doSetKeySkill, then doHome.
 * Refused input is thrown as PracticeInvalid, which practiceFailureOf turns into a validation
 * failure with the same text.
 */
#include <nlohmann/json.hpp>
#include <set>

#include "core/topics/topic_store.h"
#include "features/practice/data/json_texts.h"
#include "features/practice/data/practice_guard.h"
#include "features/practice/data/practice_reads.h"
#include "features/practice/data/practice_repository_impl.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace reads = practice_reads;

namespace {

// Gathers the home state inside one database job. The caller passes the technical skills and the
// time, as the profile and the clock are read outside it.
PracticeHome homeOf(DatabaseSession& session, const AppDatabase& db, const QStringList& technical,
                    const QDateTime& now) {
    const QStringList keyNames = reads::keySkills(session, db);
    const std::set<QString> keys(keyNames.begin(), keyNames.end());
    const std::map<QString, int> levels = reads::levels(session, db);
    std::vector<QDateTime> scoredTimes;
    for (const SqlRow& row : session.customSelect(
             QStringLiteral("SELECT asked_at FROM practice_questions WHERE score IS NOT NULL"))) {
        // asked_at comes back from this raw query as whole seconds since the epoch. Questions
        // without a score are filtered out, so merely being asked one doesn't feed the streak.
        scoredTimes.push_back(QDateTime::fromSecsSinceEpoch(row.at(0).toInt64()));
    }
    PracticeHome home;
    std::vector<SkillLevel> others;
    for (const QString& name : technical) {
        const auto level = levels.find(name);
        const SkillLevel chip{name, level == levels.end() ? 1 : level->second, keys.contains(name)};
        (chip.isKey ? home.skills : others).push_back(chip);
    }
    home.skills.insert(home.skills.end(), others.begin(), others.end());
    home.openWeakPoints = static_cast<int>(reads::openWeak(session, db, technical).size());
    home.streak = practiceStreak(scoredTimes, now);
    return home;
}

}  // namespace

QCoro::Task<PracticeHome> PracticeRepositoryImpl::doHome() {
    // The task is taken first because the local named profile, declared on the next line, hides
    // the member function of that name.
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    const QStringList technical = reads::technical(profile);
    std::shared_ptr<AppDatabase> db = database_;
    const QDateTime at = now();
    QCoro::Task<PracticeHome> job = db->run([db, technical, at](DatabaseSession& session) {
        return homeOf(session, *db, technical, at);
    });
    PracticeHome home = co_await std::move(job);
    co_return home;
}

// Writes the complete list as one JSON document, so a caller must pass all the key skills and not
// just the changed one.
QCoro::Task<> PracticeRepositoryImpl::saveKeySkills(QStringList names) {
    const nlohmann::ordered_json list = jsonTexts(names);
    QCoro::Task<qint64> write =
        database_->upsert(database_->contextDocuments(),
                          ContextDocumentsCompanion::insert(
                              QStringLiteral("key_skills"), QStringLiteral("key_skills"),
                              QString::fromStdString(list.dump()), now()));
    co_await std::move(write);
}

QCoro::Task<PracticeHome> PracticeRepositoryImpl::doSetKeySkill(QString name, bool key) {
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<QStringList> read =
        db->run([db](DatabaseSession& session) { return reads::keySkills(session, *db); });
    QStringList names = co_await std::move(read);
    // Names are compared exactly, including case, so callers should pass the profile's spelling;
    // doAddKeySkill looks it up for that reason. Marking a key skill again, or unmarking one that
    // isn't key, leaves the list as it was.
    const auto found = std::find(names.begin(), names.end(), name);
    if (key && found == names.end()) {
        names.push_back(name);
    } else if (!key && found != names.end()) {
        names.erase(found);
    }
    QCoro::Task<> save = saveKeySkills(std::move(names));
    co_await std::move(save);
    QCoro::Task<PracticeHome> home = doHome();
    PracticeHome result = co_await std::move(home);
    co_return result;
}

QCoro::Task<PracticeHome> PracticeRepositoryImpl::doAddKeySkill(QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw PracticeInvalid(QStringLiteral("Type a skill name."));
    }
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    // Typing " sql " when the profile has "SQL" finds that skill, and its spelling is used from
    // here on, which avoids a second entry differing only in case.
    const auto found = std::find_if(
        profile.skills.begin(), profile.skills.end(),
        [&](const Skill& skill) { return skill.name.compare(trimmed, Qt::CaseInsensitive) == 0; });
    const QString marked = found == profile.skills.end() ? trimmed : found->name;
    // The home lists only technical skills, so a name that is new or filed under another category
    // must become technical before it is marked, or it would not show up there.
    if (found == profile.skills.end() || found->category != QStringLiteral("technical")) {
        std::vector<Skill> skills;
        // Copies every skill but the matched one, which is added again at the end as technical
        // with its evidence kept. With no match, found is the end iterator and nothing is left
        // out.
        for (auto it = profile.skills.begin(); it != profile.skills.end(); ++it) {
            if (it != found) {
                skills.push_back(*it);
            }
        }
        skills.push_back(Skill{marked, found == profile.skills.end() ? QString() : found->evidence,
                               QStringLiteral("technical")});
        QCoro::Task<Result<Profile>> save = profiles_->saveSkills(std::move(skills));
        const Result<Profile> saved = co_await std::move(save);
        // saveSkills reports trouble in its Result instead of throwing. Throwing here carries its
        // message to the user and stops the skill from being marked as key when the profile wasn't
        // saved.
        if (saved.isFailure()) {
            throw PracticeInvalid(saved.failure().message());
        }
    }
    QCoro::Task<PracticeHome> mark = doSetKeySkill(marked, true);
    PracticeHome result = co_await std::move(mark);
    co_return result;
}

QCoro::Task<std::vector<PracticeSummary>> PracticeRepositoryImpl::doListSessions() {
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<std::vector<PracticeSummary>> job = db->run([db](DatabaseSession& session) {
        SelectQuery query;
        query.orderBy = QStringLiteral("\"started_at\" DESC, \"id\" DESC");
        const std::vector<PracticeSessionRow> rows = session.select(db->practiceSessions(), query);
        struct Tally {
            int answered = 0;
            std::optional<double> average;
        };
        std::map<qint64, Tally> tallies;
        // One grouped query serves all sessions. COUNT(score) takes every question with a score,
        // while the average leaves out skipped ones: scores 4 and 2 plus a skipped 0 give 3
        // answered and an average of 3.
        for (const SqlRow& row : session.customSelect(QStringLiteral(
                 "SELECT session_id, COUNT(score) AS answered, AVG(CASE WHEN skipped = 0 THEN "
                 "score END) AS average FROM practice_questions GROUP BY session_id"))) {
            tallies[row.at(0).toInt64()] = Tally{
                static_cast<int>(row.at(1).toInt64()),
                row.at(2).isNull() ? std::nullopt : std::optional<double>(row.at(2).toDouble())};
        }
        std::vector<PracticeSummary> summaries;
        for (const PracticeSessionRow& row : rows) {
            // A session without questions has no group in the query, so it gets 0 answered and no
            // average.
            const auto tally = tallies.find(row.id);
            const bool asked = tally != tallies.end();
            summaries.push_back(PracticeSummary{
                .id = row.id,
                .startedAt = row.startedAt,
                .plannedMinutes = static_cast<int>(row.plannedMinutes),
                .answered = asked ? tally->second.answered : 0,
                .finished = row.endedAt.has_value(),
                .average = asked ? tally->second.average : std::nullopt,
            });
        }
        return summaries;
    });
    std::vector<PracticeSummary> summaries = co_await std::move(job);
    co_return summaries;
}

QCoro::Task<PracticeSession> PracticeRepositoryImpl::doGetSession(qint64 id) {
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<PracticeSession> job =
        db->run([db, id](DatabaseSession& session) { return reads::session(session, *db, id); });
    PracticeSession session = co_await std::move(job);
    co_return session;
}

QCoro::Task<std::vector<ImproveTopic>> PracticeRepositoryImpl::doImproveTopics() {
    // The store is built for each call over the repository's database and clock, and lives in the
    // coroutine's frame until the read is done.
    TopicStore store(*database_, clock_);
    QCoro::Task<std::vector<ImproveTopic>> read = store.active();
    std::vector<ImproveTopic> topics = co_await std::move(read);
    co_return topics;
}

QCoro::Task<std::vector<ImproveTopic>> PracticeRepositoryImpl::doAddImproveTopic(QString name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) {
        throw PracticeInvalid(QStringLiteral("Type a topic name."));
    }
    QCoro::Task<Profile> readProfile = profile();
    const Profile profile = co_await std::move(readProfile);
    TopicStore store(*database_, clock_);
    // The typed name goes through matchTopic with the profile's skills before it is stored, which
    // is why the profile is read first.
    QCoro::Task<> add = store.add(matchTopic(trimmed, profile.skills));
    co_await std::move(add);
    QCoro::Task<std::vector<ImproveTopic>> read = store.active();
    std::vector<ImproveTopic> topics = co_await std::move(read);
    co_return topics;
}

QCoro::Task<std::vector<ImproveTopic>> PracticeRepositoryImpl::doRemoveImproveTopic(QString name) {
    TopicStore store(*database_, clock_);
    // The removal is awaited before the list is read, so the returned topics reflect it.
    QCoro::Task<> remove = store.remove(name);
    co_await std::move(remove);
    QCoro::Task<std::vector<ImproveTopic>> read = store.active();
    std::vector<ImproveTopic> topics = co_await std::move(read);
    co_return topics;
}

}  // namespace tandiq
