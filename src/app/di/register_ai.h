#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registration of the AI client, a lazy singleton: LlmService ->
// EdgeLlmService (over AppConfig, the backend client and the HTTP client).
void registerAi(ServiceLocator& locator);

}  // namespace tandiq
