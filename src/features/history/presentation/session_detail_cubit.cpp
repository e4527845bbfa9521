/*
 * Loads one session and publishes it as page states, then has its notes written when they are
 * missing. Loading leads into the same summarizing step that can be called on its own, and both
 * report by emitting a complete new state. Summarizing works on the detail in the current state,
 * so it needs an earlier successful load.
 */
#include "features/history/presentation/session_detail_cubit.h"

namespace tandiq {

std::shared_ptr<SessionDetailCubit> SessionDetailCubit::create(
    std::shared_ptr<GetSessionDetail> getSessionDetail,
    std::shared_ptr<SummarizeSession> summarizeSession) {
    return std::shared_ptr<SessionDetailCubit>(
        new SessionDetailCubit(std::move(getSessionDetail), std::move(summarizeSession)));
}

SessionDetailCubit::SessionDetailCubit(std::shared_ptr<GetSessionDetail> getSessionDetail,
                                       std::shared_ptr<SummarizeSession> summarizeSession)
    : Cubit<SessionDetailState>(SessionDetailState{}),
      getSessionDetail_(std::move(getSessionDetail)),
      summarizeSession_(std::move(summarizeSession)) {}

QCoro::Task<> SessionDetailCubit::load(qint64 id) {
    // Holds the cubit until the coroutine ends, as its last outside owner may go while the call is
    // awaited.
    auto self = sharedFromThis<SessionDetailCubit>();
    const Result<SessionDetail> result = co_await getSessionDetail_->call(id);
    if (result.isFailure()) {
        // A failed load leaves no detail in the state, so a later summarize returns at once.
        emit(SessionDetailState{.loading = false,
                                .detail = std::nullopt,
                                .summarizing = false,
                                .error = result.failure().message()});
        co_return;
    }
    const SessionDetail& detail = result.value();
    emit(SessionDetailState{
        .loading = false, .detail = detail, .summarizing = false, .error = std::nullopt});
    // Stored notes, even empty ones, are never rewritten on their own.
    if (!detail.notes && !detail.transcript.isEmpty()) {
        co_await summarize();
    }
}

QCoro::Task<> SessionDetailCubit::summarize() {
    auto self = sharedFromThis<SessionDetailCubit>();
    if (!state().detail || isClosed()) {
        co_return;
    }
    // A copy, because the emit below replaces the state it is read from and the text is needed
    // again after the await.
    const SessionDetail detail = *state().detail;
    emit(SessionDetailState{
        .loading = false, .detail = detail, .summarizing = true, .error = std::nullopt});
    const Result<QString> result = co_await summarizeSession_->call(detail.id);
    // The page can be closed while the notes are written; the result is then dropped without a new
    // state.
    if (isClosed()) {
        co_return;
    }
    if (result.isOk()) {
        emit(SessionDetailState{.loading = false,
                                .detail = detail.withNotes(result.value()),
                                .summarizing = false,
                                .error = std::nullopt});
    } else {
        // The detail goes back unchanged, so a failed rewrite keeps the earlier notes on the page
        // beside the error.
        emit(SessionDetailState{.loading = false,
                                .detail = detail,
                                .summarizing = false,
                                .error = result.failure().message()});
    }
}

}  // namespace tandiq
