#pragma once

#include "core/di/service_locator.h"

namespace tandiq {

// Live assist's registrations: LiveAssistRepository as a lazy singleton over
// the audio, transcription, AI, database, window, document, recording and
// voice services; its nine use cases as factories; the one LiveAssistCubit of
// the process; and the start-up's LiveAssistControl over that holder, through
// which practice mode and the account hooks reach it; and the live screen's
// ReviewNoticeCubit, which the coaching wiring feeds.
void registerLiveAssist(ServiceLocator& locator);

}  // namespace tandiq
