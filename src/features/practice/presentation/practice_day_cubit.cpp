/*
 * Loads one past session and, when asked, has its missing report written through the finish use
 * case. Each outcome is emitted as a whole new PracticeDayState and not as a change to the last
 * one. generateReport does nothing until a load has succeeded.
 */
#include "features/practice/presentation/practice_day_cubit.h"

namespace tandiq {

std::shared_ptr<PracticeDayCubit> PracticeDayCubit::create(
    std::shared_ptr<GetPracticeSession> getSession,
    std::shared_ptr<FinishPracticeSession> finishSession) {
    // The constructor is private, out of make_shared's reach, hence the plain new. The coroutines'
    // sharedFromThis needs this shared ownership.
    return std::shared_ptr<PracticeDayCubit>(
        new PracticeDayCubit(std::move(getSession), std::move(finishSession)));
}

PracticeDayCubit::PracticeDayCubit(std::shared_ptr<GetPracticeSession> getSession,
                                   std::shared_ptr<FinishPracticeSession> finishSession)
    : Cubit<PracticeDayState>(PracticeDayState{}),
      getSession_(std::move(getSession)),
      finishSession_(std::move(finishSession)) {}

QCoro::Task<> PracticeDayCubit::load(qint64 id) {
    // Keeps the cubit alive while the coroutine is suspended, even if its other owners let go
    // meanwhile.
    const auto self = sharedFromThis<PracticeDayCubit>();
    const Result<PracticeSession> session = co_await getSession_->call(id);
    // The cubit may have been closed during the wait, and then nothing more is emitted.
    if (isClosed()) {
        co_return;
    }
    if (session.isFailure()) {
        emit(PracticeDayState{.loading = false,
                              .session = std::nullopt,
                              .generating = false,
                              .error = session.failure().message()});
    } else {
        emit(PracticeDayState{.loading = false,
                              .session = session.value(),
                              .generating = false,
                              .error = std::nullopt});
    }
}

QCoro::Task<> PracticeDayCubit::generateReport() {
    const auto self = sharedFromThis<PracticeDayCubit>();
    if (!state().session || state().session->report || state().generating) {
        co_return;
    }
    // A copy, as the emit below replaces the state it is read from and sets generating, which
    // turns away a second call during the wait.
    const PracticeSession session = *state().session;
    emit(PracticeDayState{
        .loading = false, .session = session, .generating = true, .error = std::nullopt});
    const Result<PracticeSession> finished = co_await finishSession_->call(session.id);
    if (isClosed()) {
        co_return;
    }
    if (finished.isFailure()) {
        // The session stays beside the error, still without a report, so generateReport can be
        // called again.
        emit(PracticeDayState{.loading = false,
                              .session = session,
                              .generating = false,
                              .error = finished.failure().message()});
    } else {
        emit(PracticeDayState{.loading = false,
                              .session = finished.value(),
                              .generating = false,
                              .error = std::nullopt});
    }
}

}  // namespace tandiq
