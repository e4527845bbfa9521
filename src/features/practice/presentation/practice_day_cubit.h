#pragma once

#include <memory>

#include "core/async/cubit.h"
#include "features/practice/domain/usecases/finish_practice_session.h"
#include "features/practice/domain/usecases/get_practice_session.h"
#include "features/practice/presentation/practice_history_state.h"

namespace tandiq {

// One past practice day's holder: reads the session, and writes its report
// when it has none.
class PracticeDayCubit final : public Cubit<PracticeDayState> {
public:
    static std::shared_ptr<PracticeDayCubit> create(
        std::shared_ptr<GetPracticeSession> getSession,
        std::shared_ptr<FinishPracticeSession> finishSession);

    QCoro::Task<> load(qint64 id);
    // Only for a loaded session without a report, one at a time.
    QCoro::Task<> generateReport();

private:
    PracticeDayCubit(std::shared_ptr<GetPracticeSession> getSession,
                     std::shared_ptr<FinishPracticeSession> finishSession);

    std::shared_ptr<GetPracticeSession> getSession_;
    std::shared_ptr<FinishPracticeSession> finishSession_;
};

}  // namespace tandiq
