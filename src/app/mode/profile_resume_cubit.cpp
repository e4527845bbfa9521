#include "app/mode/profile_resume_cubit.h"

#include "core/async/escaped_exception.h"

namespace tandiq {

std::shared_ptr<ProfileResumeCubit> ProfileResumeCubit::create(
    ProfileSetupCubit::ReadResumeName readResumeName) {
    return std::shared_ptr<ProfileResumeCubit>(new ProfileResumeCubit(std::move(readResumeName)));
}

ProfileResumeCubit::ProfileResumeCubit(ProfileSetupCubit::ReadResumeName readResumeName)
    : Cubit(false), readResumeName_(std::move(readResumeName)) {}

QCoro::Task<> ProfileResumeCubit::load() {
    auto self = sharedFromThis<ProfileResumeCubit>();
    bool hasResume = false;
    try {
        const Result<std::optional<QString>> resumeName = co_await self->readResumeName_();
        hasResume = resumeName.isOk() && resumeName.value().has_value();
    } catch (...) {
        // A read that throws counts as a failed read. Its failures come back as
        // results, so a throw is a programming error: it is reported, not dropped.
        reportEscapedException(std::current_exception());
        hasResume = false;
    }
    if (!self->isClosed()) {
        self->emit(hasResume);
    }
}

}  // namespace tandiq
