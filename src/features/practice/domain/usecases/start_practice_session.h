/*
 * Passes a session length and a topic list to the practice repository, moving the list out of the
 * by-value parameters, and returns the repository's task as it is. The minutes go through as
 * given, the 0 default included.
 */
#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/practice/domain/practice_repository.h"

namespace tandiq {

struct StartPracticeParams {
    int minutes = 0;
    QStringList topics{};
};

// Starts a session of the chosen minutes on the chosen topics.
class StartPracticeSession final : public ResultUseCase<PracticeSession, StartPracticeParams> {
public:
    explicit StartPracticeSession(std::shared_ptr<PracticeRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<PracticeSession>> call(StartPracticeParams params) override {
        return repository_->startSession(params.minutes, std::move(params.topics));
    }

private:
    std::shared_ptr<PracticeRepository> repository_;
};

}  // namespace tandiq
