#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Starts a listening period on the prep in hand: the stream of what is heard,
// until it is cancelled. resume() takes the capture up again after the app was
// interrupted.
class StartListening final : public UseCase<Stream<Result<ListenEvent>>, InterviewPrep> {
public:
    explicit StartListening(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    Stream<Result<ListenEvent>> call(InterviewPrep prep) override {
        return repository_->listen(std::move(prep));
    }
    void resume() { repository_->resumeListening(); }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
