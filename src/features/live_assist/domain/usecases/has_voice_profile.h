#pragma once

#include <memory>

#include "core/usecase/use_case.h"
#include "features/live_assist/domain/live_assist_repository.h"

namespace tandiq {

// Whether the candidate has a voice profile that can tell their voice apart.
class HasVoiceProfile final : public UseCase<QCoro::Task<bool>> {
public:
    explicit HasVoiceProfile(std::shared_ptr<LiveAssistRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<bool> call(NoParams = {}) override { return repository_->hasVoiceProfile(); }

private:
    std::shared_ptr<LiveAssistRepository> repository_;
};

}  // namespace tandiq
