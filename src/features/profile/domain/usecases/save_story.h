#pragma once

#include <memory>
#include <optional>

#include "core/usecase/use_case.h"
#include "features/profile/domain/profile_repository.h"

namespace tandiq {

// Checks a story and saves it: a title, at least one of its four parts, and
// no field over 600 characters.
class SaveStory final : public ResultUseCase<Profile, Story> {
public:
    static constexpr int kMaxFieldLength = 600;

    explicit SaveStory(std::shared_ptr<ProfileRepository> repository)
        : repository_(std::move(repository)) {}

    QCoro::Task<Result<Profile>> call(Story story) override;

    // The failure that refuses the story, in the order the checks run; none
    // for a story that may be saved.
    static std::optional<Failure> refusalOf(const Story& story);

private:
    std::shared_ptr<ProfileRepository> repository_;
};

}  // namespace tandiq
