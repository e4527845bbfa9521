/*
 * Thin adapters that let start-up code drive the two cubits through its own interfaces.
 */
#include "app/mode/startup_controls.h"

namespace tandiq {

AppModeControl::AppModeControl(std::shared_ptr<AppModeCubit> cubit) : cubit_(std::move(cubit)) {}

void AppModeControl::clear() {
    cubit_->clear();
}

bool AppModeControl::isPractice() const {
    // An empty optional equals no mode, so this is false before one is picked.
    return cubit_->state() == AppMode::practice;
}

// Values may repeat: going from none to live gives false again.
Stream<bool> AppModeControl::practiceStates() {
    return cubit_->stream().map(
        [](const std::optional<AppMode>& mode) { return mode == AppMode::practice; });
}

ProfileSetupLoadControl::ProfileSetupLoadControl(std::shared_ptr<ProfileSetupCubit> cubit)
    : cubit_(std::move(cubit)) {}

QCoro::Task<> ProfileSetupLoadControl::load() {
    return cubit_->load();
}

}  // namespace tandiq
