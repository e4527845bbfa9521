#pragma once

#include <memory>

#include "core/async/cubit.h"
#include "features/history/domain/usecases/get_session_detail.h"
#include "features/history/domain/usecases/summarize_session.h"
#include "features/history/presentation/history_states.h"

namespace tandiq {

// One session's detail page of one visit: the session and its AI call notes,
// written once on their own when the session has a transcript and no notes.
class SessionDetailCubit final : public Cubit<SessionDetailState> {
public:
    static std::shared_ptr<SessionDetailCubit> create(
        std::shared_ptr<GetSessionDetail> getSessionDetail,
        std::shared_ptr<SummarizeSession> summarizeSession);

    QCoro::Task<> load(qint64 id);
    // Writes the notes again; nothing without a detail or once closed.
    QCoro::Task<> summarize();

private:
    SessionDetailCubit(std::shared_ptr<GetSessionDetail> getSessionDetail,
                       std::shared_ptr<SummarizeSession> summarizeSession);

    std::shared_ptr<GetSessionDetail> getSessionDetail_;
    std::shared_ptr<SummarizeSession> summarizeSession_;
};

}  // namespace tandiq
