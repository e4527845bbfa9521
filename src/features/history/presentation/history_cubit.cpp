/*
 * Turns the results of two use cases into the list page's state. A successful deletion goes
 * through load(), so the new list comes from the repository and not from a local edit.
 */
#include "features/history/presentation/history_cubit.h"

namespace tandiq {

std::shared_ptr<HistoryCubit> HistoryCubit::create(std::shared_ptr<GetSessions> getSessions,
                                                   std::shared_ptr<DeleteSession> deleteSession) {
    // The constructor is private, out of reach of std::make_shared.
    return std::shared_ptr<HistoryCubit>(
        new HistoryCubit(std::move(getSessions), std::move(deleteSession)));
}

HistoryCubit::HistoryCubit(std::shared_ptr<GetSessions> getSessions,
                           std::shared_ptr<DeleteSession> deleteSession)
    : Cubit<HistoryState>(HistoryState{}),
      getSessions_(std::move(getSessions)),
      deleteSession_(std::move(deleteSession)) {}

QCoro::Task<> HistoryCubit::load() {
    // Holds the cubit alive across the co_await, even if the page lets go of it meanwhile.
    auto self = sharedFromThis<HistoryCubit>();
    const Result<std::vector<SessionSummary>> result = co_await getSessions_->call();
    if (result.isOk()) {
        emit(HistoryState{.loading = false, .sessions = result.value(), .error = std::nullopt});
    } else {
        // A failed read empties the list, unlike a failed deletion.
        emit(HistoryState{.loading = false, .sessions = {}, .error = result.failure().message()});
    }
}

QCoro::Task<> HistoryCubit::deleteSession(qint64 id) {
    auto self = sharedFromThis<HistoryCubit>();
    const Result<Unit> result = co_await deleteSession_->call(id);
    if (result.isOk()) {
        co_await load();
        co_return;
    }
    // state() is read after the await, so the list kept is the current one.
    emit(HistoryState{
        .loading = false, .sessions = state().sessions, .error = result.failure().message()});
}

}  // namespace tandiq
