#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "app/di/platform_services_module.h"
#include "core/di/service_locator.h"

namespace tandiq {

// The secret cipher of the platform this program runs on: DPAPI on Windows,
// on Linux the desktop's Secret Service with sealed files.
std::shared_ptr<SecretCipher> platformSecretCipher();

// The registrations of the platform services, as process-wide singletons:
// the plug-in's audio sources (LoopcatchService, MicCaptureService), the
// microphone recording (MicRecordingService), text-to-speech
// (TextToSpeechService), the PDF text (DocumentParserService), the global
// hotkeys (HotkeyService), the compact answer window (AnswerWindowService)
// and the listening guard (ListeningGuard). Services
// that need the plug-in's channel are skipped when the module gives none.
void registerPlatformServices(ServiceLocator& locator, const PlatformServicesModule& module,
                              std::function<QString()> applicationSupportFolder);

}  // namespace tandiq
