#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// The registrations of the text services that listening reads, each a lazy
// singleton: QuestionDetectorService, ListeningSettingsStore (over AppDatabase
// and the Clock) and GlossaryService (over ProfileRepository).
void registerListeningServices(ServiceLocator& locator);

}  // namespace tandiq
