/*
 * Starts practice sessions and produces their questions, and wraps each public operation so that
 * its errors come back as results. A public method passes the task of its do... counterpart to
 * practiceGuard; the bodies simply throw. Database work is done in short jobs given to the
 * database, and the AI is asked between jobs, not inside one. For a question, control runs from
 * the session and profile through gathering inputs and picking a topic to the AI's reply, and only
 * a reply that parses leads to an insert. The collaborators are shared pointers, which jobs and
 * callbacks copy to keep them alive.
 */
#include "features/practice/data/practice_repository_impl.h"

#include <nlohmann/json.hpp>
#include <set>

#include "core/async/local_time.h"
#include "features/practice/data/json_texts.h"
#include "features/practice/data/practice_contexts.h"
#include "features/practice/data/practice_guard.h"
#include "features/practice/data/practice_reads.h"
#include "features/practice/data/practice_replies.h"
#include "features/practice/domain/practice_rules.h"

namespace tandiq {

namespace reads = practice_reads;

PracticeRepositoryImpl::PracticeRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                               std::shared_ptr<LlmService> llm,
                                               std::shared_ptr<ProfileStore> profiles,
                                               std::shared_ptr<PracticeRandom> random,
                                               std::shared_ptr<const Clock> clock,
                                               std::shared_ptr<Sleeper> sleeper)
    : database_(std::move(database)),
      llm_(std::move(llm)),
      profiles_(std::move(profiles)),
      random_(std::move(random)),
      clock_(std::move(clock)),
      sleeper_(std::move(sleeper)) {}

// Arguments are taken by value and moved on, so the body's coroutine owns them and does not depend
// on the caller's variables while it is suspended. Validation belongs in the bodies, where a throw
// reaches the guard.
QCoro::Task<Result<PracticeSession>> PracticeRepositoryImpl::startSession(int minutes,
                                                                          QStringList topics) {
    return practiceGuard(doStartSession(minutes, std::move(topics)));
}
QCoro::Task<Result<std::vector<ImproveTopic>>> PracticeRepositoryImpl::improveTopics() {
    return practiceGuard(doImproveTopics());
}
QCoro::Task<Result<std::vector<ImproveTopic>>> PracticeRepositoryImpl::addImproveTopic(
    QString name) {
    return practiceGuard(doAddImproveTopic(std::move(name)));
}
QCoro::Task<Result<std::vector<ImproveTopic>>> PracticeRepositoryImpl::removeImproveTopic(
    QString name) {
    return practiceGuard(doRemoveImproveTopic(std::move(name)));
}
QCoro::Task<Result<PracticeQuestion>> PracticeRepositoryImpl::nextQuestion(qint64 sessionId) {
    return practiceGuard(doNextQuestion(sessionId));
}
QCoro::Task<Result<PracticeQuestion>> PracticeRepositoryImpl::submitAnswer(qint64 questionId,
                                                                           QString answer) {
    return practiceGuard(doSubmitAnswer(questionId, std::move(answer)));
}
QCoro::Task<Result<PracticeQuestion>> PracticeRepositoryImpl::skip(qint64 questionId) {
    return practiceGuard(doSkip(questionId));
}
QCoro::Task<Result<PracticeSession>> PracticeRepositoryImpl::finishSession(qint64 sessionId) {
    return practiceGuard(doFinishSession(sessionId));
}
QCoro::Task<Result<std::vector<PracticeSummary>>> PracticeRepositoryImpl::listSessions() {
    return practiceGuard(doListSessions());
}
QCoro::Task<Result<PracticeSession>> PracticeRepositoryImpl::getSession(qint64 id) {
    return practiceGuard(doGetSession(id));
}
QCoro::Task<Result<PracticeHome>> PracticeRepositoryImpl::home() {
    return practiceGuard(doHome());
}
QCoro::Task<Result<PracticeHome>> PracticeRepositoryImpl::setKeySkill(QString name, bool key) {
    return practiceGuard(doSetKeySkill(std::move(name), key));
}
QCoro::Task<Result<PracticeHome>> PracticeRepositoryImpl::addKeySkill(QString name) {
    return practiceGuard(doAddKeySkill(std::move(name)));
}

QDateTime PracticeRepositoryImpl::now() const {
    return localNow(*clock_);
}

QCoro::Task<Profile> PracticeRepositoryImpl::profile() {
    QCoro::Task<Result<Profile>> read = profiles_->readProfile();
    Result<Profile> result = co_await std::move(read);
    // The failed result is turned into an exception because the callers are operation bodies,
    // which report refusals by throwing. The value may be taken only after this check.
    if (result.isFailure()) {
        throw PracticeInvalid(result.failure().message());
    }
    Profile profile = std::move(result).value();
    co_return profile;
}

QCoro::Task<QString> PracticeRepositoryImpl::askAi(QString task, std::function<QString()> context) {
    std::shared_ptr<LlmService> llm = llm_;
    // The retry may run this more than once, so it copies what it captures and moves nothing out
    // of it. Calling context() inside gives each attempt a newly built context, and capturing the
    // service instead of `this` leaves the callback independent of the repository.
    auto call = [llm, task, context]() { return llm->practice(task, context()); };
    QCoro::Task<QString> reply = retryOnRateLimit(sleeper_, call);
    QString text = co_await std::move(reply);
    co_return text;
}

QCoro::Task<PracticeSession> PracticeRepositoryImpl::doStartSession(int minutes,
                                                                    QStringList topics) {
    // Blank topics are dropped and the rest trimmed, so "  SQL " and "" leave just "SQL".
    // Duplicates stay.
    QStringList trimmed;
    for (const QString& topic : topics) {
        if (!topic.trimmed().isEmpty()) {
            trimmed.push_back(topic.trimmed());
        }
    }
    const nlohmann::ordered_json kept = jsonTexts(trimmed);
    PracticeSessionsCompanion row = PracticeSessionsCompanion::insert(now(), minutes);
    // With no topic left the column is set to null, not to an empty array. A session without focus
    // topics draws on the profile's technical skills in doNextQuestion.
    row.focusTopics = kept.empty() ? std::optional<QString>()
                                   : std::optional<QString>(QString::fromStdString(kept.dump()));
    std::shared_ptr<AppDatabase> db = database_;
    // The insert and the read back share one job, and the job holds its own reference to the
    // database. The returned session is thus built from the stored row, not from the arguments.
    QCoro::Task<PracticeSession> job = db->run([db, row](DatabaseSession& session) {
        const qint64 id = session.insert(db->practiceSessions(), row);
        return reads::session(session, *db, id);
    });
    PracticeSession created = co_await std::move(job);
    co_return created;
}

namespace {

// What the daily mix and the question request need of the database.
struct QuestionInputs {
    MixInputs mix;
    // The same names as mix.keySkills, but in the order they were marked; the mix needs only
    // membership, while this list goes into the question request.
    QStringList keySkills;
    QStringList askedToday;
};

QuestionInputs gatherInputs(DatabaseSession& session, const AppDatabase& db, qint64 sessionId,
                            QStringList skills, bool focus, const QDateTime& now) {
    QuestionInputs in;
    // `skills` is moved from here, so everything below has to use in.mix.sessionSkills.
    in.mix.sessionSkills = std::move(skills);
    for (const auto& [name, level] : reads::levels(session, db)) {
        in.mix.levels[name] = level;
    }
    // Key skills play no part in a session with focus topics. Otherwise only those among the
    // session's skills are taken, so a marked skill that the profile no longer lists as technical
    // is ignored.
    if (!focus) {
        const std::set<QString> sessionSet(in.mix.sessionSkills.begin(),
                                           in.mix.sessionSkills.end());
        for (const QString& name : reads::keySkills(session, db)) {
            if (sessionSet.contains(name)) {
                in.keySkills.push_back(name);
                in.mix.keySkills.insert(name);
            }
        }
    }
    // This has to follow the key skills, since keyNewCount looks them up. Skipped questions count
    // too. After one revisit and two new questions, one of them on a key skill, the counts are
    // asked 3, revisit 1, new 2 and key new 1.
    for (const PracticeQuestion& asked : reads::questionsOf(session, db, sessionId)) {
        ++in.mix.askedCount;
        if (asked.isRevisit) {
            ++in.mix.revisitCount;
        } else {
            ++in.mix.newCount;
            if (in.mix.keySkills.contains(asked.skill)) {
                ++in.mix.keyNewCount;
            }
        }
        // Remembers which weak points this session has already returned to, whether or not the
        // question was answered.
        if (asked.weakPointId) {
            in.mix.probedIds.insert(*asked.weakPointId);
        }
        in.askedToday.push_back(asked.question);
    }
    in.mix.recentCounts = reads::recentCounts(session, now);
    in.mix.openPoints = reads::openWeak(session, db, in.mix.sessionSkills);
    return in;
}

}  // namespace

QCoro::Task<PracticeQuestion> PracticeRepositoryImpl::doNextQuestion(qint64 sessionId) {
    std::shared_ptr<AppDatabase> db = database_;
    QCoro::Task<PracticeSession> readSession = db->run([db, sessionId](DatabaseSession& session) {
        return reads::session(session, *db, sessionId);
    });
    const PracticeSession practice = co_await std::move(readSession);
    // Checked before the profile is read or the AI asked, so an ended session costs neither.
    if (practice.endedAt) {
        throw PracticeInvalid(QStringLiteral("This session has ended."));
    }
    QCoro::Task<Profile> readProfile = this->profile();
    const Profile profile = co_await std::move(readProfile);
    const bool focus = !practice.focusTopics.empty();
    QStringList skills = focus ? practice.focusTopics : reads::technical(profile);
    // Focus topics are not empty when they are in use, so this refusal can come only from a
    // profile without technical skills.
    if (skills.empty()) {
        throw PracticeInvalid(QStringLiteral("Add your resume in Profile first."));
    }
    // Taken once and used both as the end of the seven-day count and as the new row's asking time,
    // which is therefore earlier than the AI's reply.
    const QDateTime askedAt = now();
    QCoro::Task<QuestionInputs> gather =
        db->run([db, sessionId, skills, focus, askedAt](DatabaseSession& session) {
            return gatherInputs(session, *db, sessionId, skills, focus, askedAt);
        });
    const QuestionInputs inputs = co_await std::move(gather);
    const MixPick pick = pickNext(inputs.mix, *random_);
    // The pick is either a new topic or a revisit of a weak point. A null pointer here means a
    // revisit, which is why std::get<Revisit> is reached only then.
    const auto* topic = std::get_if<NewTopic>(&pick);
    const QString skill = topic ? topic->skill : std::get<Revisit>(pick).weakPoint.skill;
    const int level = topic ? topic->level : std::get<Revisit>(pick).level;

    // A separate job, because the skill to look up is known only after the pick.
    QCoro::Task<QStringList> readAsked = db->run([skill, sessionId](DatabaseSession& session) {
        return reads::askedBefore(session, skill, sessionId);
    });
    QStringList earlier = co_await std::move(readAsked);
    const QuestionRequest request{
        .sessionSkills = skills,
        .levels = inputs.mix.levels,
        .experienceYears = profile.experienceYears,
        .keySkills = inputs.keySkills,
        .pick = pick,
        .askedToday = inputs.askedToday,
        .askedBefore = std::move(earlier),
    };
    std::shared_ptr<PracticeRandom> random = random_;
    // The random number is drawn inside the callback, so a retried request gets a fresh draw while
    // the request itself stays the same.
    std::function<QString()> context = [request, random]() {
        return questionContext(request, random->nextInt(10));
    };
    QCoro::Task<QString> ask = askAi(QStringLiteral("practice_question"), std::move(context));
    const QString reply = co_await std::move(ask);
    const QuestionReply parsed = parseQuestion(reply);

    // Skill and level come from the pick, not from the reply. Were the AI's own values stored,
    // later counts per skill and the mix could drift from what was chosen.
    PracticeQuestionsCompanion row =
        PracticeQuestionsCompanion::insert(sessionId, skill, parsed.question, askedAt);
    row.level = level;
    if (const auto* revisit = std::get_if<Revisit>(&pick)) {
        row.isRevisit = true;
        // This link lets storeScore find the weak point being probed and close it or count it
        // again.
        row.weakPointId = std::optional<qint64>(revisit->weakPoint.id);
    }
    QCoro::Task<PracticeQuestion> store = db->run([db, row](DatabaseSession& session) {
        const qint64 id = session.insert(db->practiceQuestions(), row);
        return reads::question(session, *db, id);
    });
    PracticeQuestion stored = co_await std::move(store);
    co_return stored;
}

}  // namespace tandiq
