#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of the AI client and the text services of listening,
// each a lazy singleton: LlmService -> EdgeLlmService (over AppConfig, the
// backend client and the HTTP client), QuestionDetectorService,
// ListeningSettingsStore (over AppDatabase) and GlossaryService (over
// ProfileRepository).
void registerAi(ServiceLocator& locator);

}  // namespace tandiq
