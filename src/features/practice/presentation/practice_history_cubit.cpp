/*
 * Reads the past sessions through the use case and emits one state for the outcome: the sessions,
 * or an empty list with the failure's message. Loading is true from construction until that emit.
 */
#include "features/practice/presentation/practice_history_cubit.h"

namespace tandiq {

std::shared_ptr<PracticeHistoryCubit> PracticeHistoryCubit::create(
    std::shared_ptr<ListPracticeSessions> listSessions) {
    return std::shared_ptr<PracticeHistoryCubit>(new PracticeHistoryCubit(std::move(listSessions)));
}

PracticeHistoryCubit::PracticeHistoryCubit(std::shared_ptr<ListPracticeSessions> listSessions)
    : Cubit<PracticeHistoryState>(PracticeHistoryState{}), listSessions_(std::move(listSessions)) {}

QCoro::Task<> PracticeHistoryCubit::load() {
    // Holds the cubit across the await; if it is closed meanwhile, the load ends without an emit.
    const auto self = sharedFromThis<PracticeHistoryCubit>();
    const NoParams none;
    const Result<std::vector<PracticeSummary>> sessions = co_await listSessions_->call(none);
    if (isClosed()) {
        co_return;
    }
    if (sessions.isFailure()) {
        emit(PracticeHistoryState{
            .loading = false, .sessions = {}, .error = sessions.failure().message()});
    } else {
        emit(PracticeHistoryState{.loading = false, .sessions = sessions.value(), .error = {}});
    }
}

}  // namespace tandiq
