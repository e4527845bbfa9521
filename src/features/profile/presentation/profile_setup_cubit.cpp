#include "features/profile/presentation/profile_setup_cubit.h"

#include "core/async/escaped_exception.h"

namespace tandiq {

std::shared_ptr<ProfileSetupCubit> ProfileSetupCubit::create(ReadResumeName readResumeName) {
    return std::shared_ptr<ProfileSetupCubit>(new ProfileSetupCubit(std::move(readResumeName)));
}

ProfileSetupCubit::ProfileSetupCubit(ReadResumeName readResumeName)
    : Cubit(false), readResumeName_(std::move(readResumeName)) {}

QCoro::Task<> ProfileSetupCubit::load() {
    auto self = sharedFromThis<ProfileSetupCubit>();
    bool needsResume = false;
    try {
        const Result<std::optional<QString>> resumeName = co_await self->readResumeName_();
        needsResume = resumeName.isOk() && !resumeName.value().has_value();
    } catch (...) {
        // A read that throws counts as a failed read. Its failures come back as
        // results, so a throw is a programming error: it is reported, not dropped.
        reportEscapedException(std::current_exception());
        needsResume = false;
    }
    if (self->isClosed()) {
        co_return;
    }
    self->emit(needsResume);
}

void ProfileSetupCubit::finish() {
    emit(false);
}

}  // namespace tandiq
