#pragma once

#include <memory>
#include <optional>

#include "features/practice/domain/usecases/add_key_skill.h"
#include "features/practice/domain/usecases/get_practice_home.h"
#include "features/practice/domain/usecases/list_practice_sessions.h"
#include "features/practice/domain/usecases/set_key_skill.h"
#include "features/practice/domain/usecases/start_practice_session.h"
#include "features/practice/presentation/practice_home_state.h"
#include "features/practice/presentation/session_starting_cubit.h"

namespace tandiq {

// The practice home's holder: loads the skills, weak points, streak and the
// newest session once, stars key skills, and starts today's session.
class PracticeHomeCubit final : public SessionStartingCubit<PracticeHomeState> {
public:
    static std::shared_ptr<PracticeHomeCubit> create(
        std::shared_ptr<GetPracticeHome> getHome,
        std::shared_ptr<ListPracticeSessions> listSessions,
        std::shared_ptr<StartPracticeSession> startSession,
        std::shared_ptr<SetKeySkill> setKeySkill, std::shared_ptr<AddKeySkill> addKeySkill);

    QCoro::Task<> load();
    QCoro::Task<> toggleKey(QString name);
    // Whether the skill was added (a failure becomes the state's error).
    QCoro::Task<bool> addKey(QString text);
    // The new session's id, or none when nothing was started.
    QCoro::Task<std::optional<qint64>> start();

private:
    PracticeHomeCubit(std::shared_ptr<GetPracticeHome> getHome,
                      std::shared_ptr<ListPracticeSessions> listSessions,
                      std::shared_ptr<StartPracticeSession> startSession,
                      std::shared_ptr<SetKeySkill> setKeySkill,
                      std::shared_ptr<AddKeySkill> addKeySkill);

    bool apply(const Result<PracticeHome>& result);

    std::shared_ptr<GetPracticeHome> getHome_;
    std::shared_ptr<ListPracticeSessions> listSessions_;
    std::shared_ptr<SetKeySkill> setKeySkill_;
    std::shared_ptr<AddKeySkill> addKeySkill_;
};

}  // namespace tandiq
