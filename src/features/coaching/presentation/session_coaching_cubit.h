#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "core/async/cubit.h"
#include "features/coaching/domain/coaching_repository.h"

namespace tandiq {

// The stored coaching of the one session a page shows.
struct SessionCoachingState {
    // None before the first load and for a session without coaching.
    std::optional<SessionCoaching> coaching{};
    // The message of a load that failed; no view shows it.
    std::optional<QString> error{};

    bool operator==(const SessionCoachingState&) const = default;
};

// Holds one session's stored coaching; a new one is made for each page that
// shows a session, and closed when the page goes.
class SessionCoachingCubit final : public Cubit<SessionCoachingState> {
public:
    static std::shared_ptr<SessionCoachingCubit> create(
        std::shared_ptr<CoachingRepository> repository);

    // Reads the session's stored coaching (again) and publishes it.
    QCoro::Task<> load(qint64 sessionId);

private:
    explicit SessionCoachingCubit(std::shared_ptr<CoachingRepository> repository);

    std::shared_ptr<CoachingRepository> repository_;
};

}  // namespace tandiq
