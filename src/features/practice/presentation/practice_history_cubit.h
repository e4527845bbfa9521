/*
 * Declares a cubit that starts out loading and leaves that state through load. The private
 * constructor makes create the way in, which gives load the shared ownership it needs while
 * waiting.
 */
#pragma once

#include <memory>

#include "core/async/cubit.h"
#include "features/practice/domain/usecases/list_practice_sessions.h"
#include "features/practice/presentation/practice_history_state.h"

namespace tandiq {

// The practice history's holder: reads the past sessions once.
class PracticeHistoryCubit final : public Cubit<PracticeHistoryState> {
public:
    static std::shared_ptr<PracticeHistoryCubit> create(
        std::shared_ptr<ListPracticeSessions> listSessions);

    QCoro::Task<> load();

private:
    explicit PracticeHistoryCubit(std::shared_ptr<ListPracticeSessions> listSessions);

    std::shared_ptr<ListPracticeSessions> listSessions_;
};

}  // namespace tandiq
