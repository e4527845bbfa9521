/*
 * Reads one session's stored coaching through the repository and publishes either the coaching or
 * the error message. Each load replaces the whole state, so a failed one also drops the coaching
 * shown before.
 */
#include "features/coaching/presentation/session_coaching_cubit.h"

namespace tandiq {

std::shared_ptr<SessionCoachingCubit> SessionCoachingCubit::create(
    std::shared_ptr<CoachingRepository> repository) {
    return std::shared_ptr<SessionCoachingCubit>(new SessionCoachingCubit(std::move(repository)));
}

SessionCoachingCubit::SessionCoachingCubit(std::shared_ptr<CoachingRepository> repository)
    : Cubit(SessionCoachingState{}), repository_(std::move(repository)) {}

QCoro::Task<> SessionCoachingCubit::load(qint64 sessionId) {
    const auto self = sharedFromThis<SessionCoachingCubit>();
    Result<std::optional<SessionCoaching>> read = co_await repository_->load(sessionId);
    // The page may have closed the cubit during the read; its result is then dropped.
    if (isClosed()) {
        co_return;
    }
    if (read.isFailure()) {
        emit(SessionCoachingState{.error = read.failure().message()});
    } else {
        emit(SessionCoachingState{.coaching = std::move(read).value()});
    }
}

}  // namespace tandiq
