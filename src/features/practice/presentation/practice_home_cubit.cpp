/*
 * Loads the practice home and the session list, changes key skills, and leaves starting a session
 * to the base class. Both skill calls bring back a fresh home, which apply folds into the state
 * with copyWith, so the chosen minutes and the last session are kept. Each coroutine holds a
 * shared pointer to the cubit while it waits.
 */
#include "features/practice/presentation/practice_home_cubit.h"

#include <algorithm>

namespace tandiq {

std::shared_ptr<PracticeHomeCubit> PracticeHomeCubit::create(
    std::shared_ptr<GetPracticeHome> getHome, std::shared_ptr<ListPracticeSessions> listSessions,
    std::shared_ptr<StartPracticeSession> startSession, std::shared_ptr<SetKeySkill> setKeySkill,
    std::shared_ptr<AddKeySkill> addKeySkill) {
    return std::shared_ptr<PracticeHomeCubit>(
        new PracticeHomeCubit(std::move(getHome), std::move(listSessions), std::move(startSession),
                              std::move(setKeySkill), std::move(addKeySkill)));
}

PracticeHomeCubit::PracticeHomeCubit(std::shared_ptr<GetPracticeHome> getHome,
                                     std::shared_ptr<ListPracticeSessions> listSessions,
                                     std::shared_ptr<StartPracticeSession> startSession,
                                     std::shared_ptr<SetKeySkill> setKeySkill,
                                     std::shared_ptr<AddKeySkill> addKeySkill)
    : SessionStartingCubit<PracticeHomeState>(PracticeHomeState{}, std::move(startSession)),
      getHome_(std::move(getHome)),
      listSessions_(std::move(listSessions)),
      setKeySkill_(std::move(setKeySkill)),
      addKeySkill_(std::move(addKeySkill)) {}

QCoro::Task<> PracticeHomeCubit::load() {
    const auto self = sharedFromThis<PracticeHomeCubit>();
    // Named inputs: g++ 12 destroys braced temporaries inside co_await twice.
    const NoParams none;
    // The two reads run one after the other and are judged only afterwards, so a failed home does
    // not stop the history from being read.
    const Result<PracticeHome> home = co_await getHome_->call(none);
    const Result<std::vector<PracticeSummary>> sessions = co_await listSessions_->call(none);
    if (isClosed()) {
        co_return;
    }
    // Fields left unset keep their value: after a failed home the skills, weak points and streak
    // stay as they were, while loading still ends.
    PracticeHomeState::Changes changes{.loading = false};
    if (home.isOk()) {
        changes.home = home.value();
    } else {
        changes.error = home.failure().message();
    }
    // A history that cannot be read only hides the last-session line.
    changes.lastSession = sessions.isOk() && !sessions.value().empty()
                              ? std::optional<PracticeSummary>(sessions.value().front())
                              : std::nullopt;
    // With no sessions, lastSession is set but holds an empty inner optional, so copyWith clears
    // the old summary instead of keeping it.
    emit(state().copyWith(std::move(changes)));
}

QCoro::Task<> PracticeHomeCubit::toggleKey(QString name) {
    const auto self = sharedFromThis<PracticeHomeCubit>();
    const bool isKey =
        std::any_of(state().skills.begin(), state().skills.end(),
                    [&](const SkillLevel& skill) { return skill.name == name && skill.isKey; });
    // Sends the wanted value, worked out before name is moved: a key skill sends false, while one
    // that is not key or not in the list sends true.
    SetKeySkillParams params{std::move(name), !isKey};
    const Result<PracticeHome> result = co_await setKeySkill_->call(std::move(params));
    apply(result);
}

QCoro::Task<bool> PracticeHomeCubit::addKey(QString text) {
    const auto self = sharedFromThis<PracticeHomeCubit>();
    const Result<PracticeHome> result = co_await addKeySkill_->call(std::move(text));
    co_return apply(result);
}

QCoro::Task<std::optional<qint64>> PracticeHomeCubit::start() {
    const auto self = sharedFromThis<PracticeHomeCubit>();
    // Named input: g++ 12 destroys braced temporaries inside co_await twice.
    QStringList everySkill;
    co_return co_await startSession(std::move(everySkill));
}

bool PracticeHomeCubit::apply(const Result<PracticeHome>& result) {
    // A close and a failure both give false, so addKey reports true only when the new home has
    // reached the state.
    if (isClosed()) {
        return false;
    }
    if (result.isFailure()) {
        emit(state().copyWith({.error = result.failure().message()}));
        return false;
    }
    // Leaving error unset also clears the message of an earlier failure.
    emit(state().copyWith({.home = result.value()}));
    return true;
}

}  // namespace tandiq
