#pragma once

#include "features/coaching/data/coaching_job.h"
#include "features/coaching/domain/coaching_repository.h"

namespace tandiq {

// Coaching's data side over the account's database, the transcription of
// the microphone recording, the AI endpoint and the voice profile. It keeps
// nothing between calls: every job reads where it stands from the database.
class CoachingRepositoryImpl final : public CoachingRepository {
public:
    explicit CoachingRepositoryImpl(CoachingServices services);

    Stream<Result<CoachingProgress>> review(qint64 sessionId) override;
    QCoro::Task<Result<std::optional<SessionCoaching>>> load(qint64 sessionId) override;
    QCoro::Task<std::vector<qint64>> unfinished() override;
    QCoro::Task<> retry(qint64 sessionId) override;
    QCoro::Task<> endOpenSessions(QDateTime startedBefore) override;

private:
    CoachingServices services_;
};

}  // namespace tandiq
