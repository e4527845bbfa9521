/*
 * Registers AuthPort as a lazy singleton, made over the locator's AuthCubit when the port is first
 * requested.
 */
#include "app/root/screens.h"
#include "features/auth/presentation/auth_cubit.h"
#include "features/auth/presentation/auth_view_model.h"

namespace tandiq {

void registerAuthPort(ServiceLocator& locator) {
    locator.registerLazySingleton<AuthPort>(
        [](ServiceLocator& services) { return AuthPort::of(services.get<AuthCubit>()); });
}

}  // namespace tandiq
