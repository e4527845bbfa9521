#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "core/backend/backend_client.h"
#include "core/di/service_locator.h"
#include "core/services/secret_store/secret_cipher.h"

namespace tandiq {

// What the sign-in registrations take that is not a plain constructor call.
struct AuthModule {
    // The backend client that start-up initialised (the one of the process).
    ServiceLocator::Builder<BackendClient> supabase;
    // The process's HTTP client: a new default client.
    ServiceLocator::Builder<HttpClient> httpClient = [](ServiceLocator&) {
        return std::make_shared<HttpClient>();
    };
    // The platform's secret cipher (a platform provider).
    ServiceLocator::Builder<SecretCipher> secretCipher;
    // The per-user application-support folder.
    std::function<QString()> applicationSupportFolder;
};

// The registrations of sign-in: the backend client, the HTTP client, the
// secret cipher and store, AuthService -> SupabaseAuthService, AuthRepository
// -> AuthRepositoryImpl, the four sign-in use cases (factories), AccountScope
// -> the UserScope adapter, and AuthCubit. UserScope itself is registered
// with the local store.
void registerAuth(ServiceLocator& locator, AuthModule module);

}  // namespace tandiq
