#pragma once

#include <memory>

#include "core/database/app_database.h"
#include "core/services/llm/llm_service.h"
#include "features/history/domain/session_history_repository.h"

namespace tandiq {

// The history over the account's database and the AI endpoint. Deleting a
// session removes its row only; the schema's cascades take the transcript,
// Q&A and review rows, and any microphone recording stays on disk.
class SessionHistoryRepositoryImpl : public SessionHistoryRepository {
public:
    SessionHistoryRepositoryImpl(std::shared_ptr<AppDatabase> database,
                                 std::shared_ptr<LlmService> llm);

    QCoro::Task<Result<std::vector<SessionSummary>>> getSessions() override;
    QCoro::Task<Result<SessionDetail>> getSession(qint64 id) override;
    QCoro::Task<Result<QString>> summarize(qint64 id) override;
    QCoro::Task<Result<Unit>> deleteSession(qint64 id) override;

private:
    QCoro::Task<std::vector<SessionSummary>> readSessions();
    // Throws MissingSession when the row is gone.
    QCoro::Task<SessionDetail> readDetail(qint64 id);
    QCoro::Task<QString> writeNotes(qint64 id);
    QCoro::Task<Unit> removeSession(qint64 id);

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<LlmService> llm_;
};

}  // namespace tandiq
