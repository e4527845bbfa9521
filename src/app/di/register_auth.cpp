/*
 * Wires sign-in as a chain that is built on demand: AuthCubit takes the use cases, these take
 * AuthRepository, which takes AuthService, which takes the backend client. Nothing is built during
 * registration, so UserScope need only be registered by the time AccountScope is first requested.
 */
#include "app/di/register_auth.h"

#include <stdexcept>

#include "app/startup/user_scope_account_scope.h"
#include "core/services/auth/supabase_auth_service.h"
#include "core/services/secret_store/device_secret_store.h"
#include "features/auth/data/auth_repository_impl.h"
#include "features/auth/presentation/auth_cubit.h"

namespace tandiq {

void registerAuth(ServiceLocator& locator, AuthModule module) {
    // All four builders are checked before the first registration, so a throw here leaves the
    // locator as it was. httpClient has a default and fails only if it was cleared.
    if (!module.supabase || !module.httpClient || !module.secretCipher ||
        !module.applicationSupportFolder) {
        throw std::invalid_argument("registerAuth needs every builder of its module");
    }
    locator.registerLazySingleton<BackendClient>(
        [supabase = module.supabase](ServiceLocator& services) {
            std::shared_ptr<BackendClient> client = supabase(services);
            // The client is checked when first requested, not at registration. Asking for
            // AuthCubit too early therefore ends in this exception, by way of the repository and
            // the service.
            if (!client || !client->isInitialized()) {
                throw std::logic_error(
                    "The backend client was asked for before start-up initialised it");
            }
            return client;
        });
    locator.registerLazySingleton<HttpClient>(module.httpClient);
    locator.registerLazySingleton<SecretCipher>(module.secretCipher);
    // The folder is passed on as a function, not called here, so no path is worked out at this
    // point.
    locator.registerLazySingleton<SecretStore>(
        [folder = module.applicationSupportFolder](ServiceLocator& services) {
            return std::make_shared<DeviceSecretStore>(services.get<SecretCipher>(), folder);
        });
    locator.registerLazySingleton<AuthService>([](ServiceLocator& services) {
        return std::make_shared<SupabaseAuthService>(services.get<BackendClient>());
    });
    locator.registerLazySingleton<AuthRepository>([](ServiceLocator& services) {
        return std::make_shared<AuthRepositoryImpl>(services.get<AuthService>());
    });
    // The use cases are factories, so each request makes a new object, but they share the one
    // AuthRepository.
    locator.registerFactory<GetCurrentUser>([](ServiceLocator& services) {
        return std::make_shared<GetCurrentUser>(services.get<AuthRepository>());
    });
    locator.registerFactory<SendSignInCode>([](ServiceLocator& services) {
        return std::make_shared<SendSignInCode>(services.get<AuthRepository>());
    });
    locator.registerFactory<VerifySignInCode>([](ServiceLocator& services) {
        return std::make_shared<VerifySignInCode>(services.get<AuthRepository>());
    });
    locator.registerFactory<SignOut>([](ServiceLocator& services) {
        return std::make_shared<SignOut>(services.get<AuthRepository>());
    });
    locator.registerLazySingleton<AccountScope>([](ServiceLocator& services) {
        return std::make_shared<UserScopeAccountScope>(services.get<UserScope>());
    });
    locator.registerLazySingleton<AuthCubit>([](ServiceLocator& services) {
        return AuthCubit::create(services.get<GetCurrentUser>(), services.get<SendSignInCode>(),
                                 services.get<VerifySignInCode>(), services.get<SignOut>(),
                                 services.get<AccountScope>());
    });
}

}  // namespace tandiq
