#pragma once

#include <memory>

#include "core/async/cubit.h"
#include "features/history/domain/usecases/delete_session.h"
#include "features/history/domain/usecases/get_sessions.h"
#include "features/history/presentation/history_states.h"

namespace tandiq {

// The history list of one visit of its page.
class HistoryCubit final : public Cubit<HistoryState> {
public:
    static std::shared_ptr<HistoryCubit> create(std::shared_ptr<GetSessions> getSessions,
                                                std::shared_ptr<DeleteSession> deleteSession);

    // Reads the list; the old list stays shown until the new one arrives.
    QCoro::Task<> load();
    // Deletes a session and reads the list again; a failure keeps the list.
    QCoro::Task<> deleteSession(qint64 id);

private:
    HistoryCubit(std::shared_ptr<GetSessions> getSessions,
                 std::shared_ptr<DeleteSession> deleteSession);

    std::shared_ptr<GetSessions> getSessions_;
    std::shared_ptr<DeleteSession> deleteSession_;
};

}  // namespace tandiq
