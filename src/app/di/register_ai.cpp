/*
 * Registers the language-model service through a builder that looks up its three dependencies when
 * it runs, so registering builds none of them.
 */
#include "app/di/register_ai.h"

#include "core/backend/backend_client.h"
#include "core/config/app_config.h"
#include "core/services/llm/edge_llm_service.h"

namespace tandiq {

void registerAi(ServiceLocator& locator) {
    locator.registerLazySingleton<LlmService>([](ServiceLocator& services) {
        return std::make_shared<EdgeLlmService>(
            *services.get<AppConfig>(), services.get<BackendClient>(), services.get<HttpClient>());
    });
}

}  // namespace tandiq
