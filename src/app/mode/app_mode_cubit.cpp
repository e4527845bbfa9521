/*
 * Keeps the chosen mode as an optional, where nullopt means none, and publishes each call through
 * `emit`.
 */
#include "app/mode/app_mode_cubit.h"

namespace tandiq {

std::shared_ptr<AppModeCubit> AppModeCubit::create() {
    return std::shared_ptr<AppModeCubit>(new AppModeCubit());
}

AppModeCubit::AppModeCubit() : Cubit(std::nullopt) {}

void AppModeCubit::setMode(AppMode mode) {
    emit(mode);
}

void AppModeCubit::clear() {
    emit(std::nullopt);
}

}  // namespace tandiq
