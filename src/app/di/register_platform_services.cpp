/*
 * Selects the services that depend on the operating system or the plug-in and registers them with
 * the locator. The secret cipher and the hotkey platform are chosen at compile time, while the
 * module can replace the hotkey platform and the main-window lookup at run time. Registration has
 * two stages: services that work without the plug-in's channel come first, and the audio services
 * follow only if the module supplies a messenger.
 */
#include "app/di/register_platform_services.h"

#include <QGuiApplication>
#include <QWindow>

#include "core/services/answer_window/desktop_answer_window_service.h"
#include "core/services/audio/file_mic_recording_service.h"
#include "core/services/audio/plugin_capture_services.h"
#include "core/services/audio/sapi_text_to_speech_service.h"
#include "core/services/document_parser/pagrix_document_parser_service.h"
#include "core/services/hotkeys/desktop_hotkey_service.h"
#include "core/services/listening_guard/device_listening_guard.h"
#ifdef _WIN32
#include "core/services/hotkeys/windows/win32_hotkey_platform.h"
#include "core/services/secret_store/windows/dpapi_secret_cipher.h"
#else
#include "core/services/hotkeys/x11_hotkey_platform.h"
#include "core/services/secret_store/linux/secret_service_secret_cipher.h"
#endif

namespace tandiq {
namespace {

// Makes a new client on each call, all of them over the one registered messenger. It is used only
// by builders registered after the messenger itself.
loopcatch::Loopcatch pluginClient(ServiceLocator& locator) {
    return loopcatch::Loopcatch(locator.get<channel::BinaryMessenger>(), locator.get<Sleeper>());
}

// Looks the window up afresh on each call and returns null while the application has no top-level
// window, so a caller must handle null.
QWindow* firstTopLevelWindow() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return windows.isEmpty() ? nullptr : windows.first();
}

}  // namespace

#ifdef _WIN32
using PlatformSecretCipher = DpapiSecretCipher;
using PlatformHotkeys = Win32HotkeyPlatform;
#else
using PlatformSecretCipher = SecretServiceSecretCipher;
using PlatformHotkeys = X11HotkeyPlatform;
#endif

// The function-local static is built on the first call, with thread-safe initialization, and later
// calls share it. It lives outside the locator, so it can be used before any registration.
std::shared_ptr<SecretCipher> platformSecretCipher() {
    static const auto cipher = std::make_shared<PlatformSecretCipher>();
    return cipher;
}

void registerPlatformServices(ServiceLocator& locator, const PlatformServicesModule& module,
                              std::function<QString()> applicationSupportFolder) {
    locator.registerLazySingleton<DocumentParserService>(
        [](ServiceLocator&) { return std::make_shared<PagrixDocumentParserService>(); });
    // A builder from the module takes precedence over the platform's own. It is copied because the
    // lambda below runs after the reference to `module` may have ended.
    ServiceLocator::Builder<GlobalHotkeyPlatform> hotkeyPlatform = module.hotkeyPlatform;
    if (!hotkeyPlatform) {
        hotkeyPlatform = [](ServiceLocator&) { return std::make_shared<PlatformHotkeys>(); };
    }
    locator.registerLazySingleton<HotkeyService>([hotkeyPlatform](ServiceLocator& l) {
        return std::make_shared<DesktopHotkeyService>(hotkeyPlatform(l));
    });
    // The service receives the lookup function, not a window, so it can be constructed before the
    // main window exists.
    std::function<QWindow*()> mainWindow =
        module.mainWindow ? module.mainWindow : &firstTopLevelWindow;
    locator.registerLazySingleton<AnswerWindowService>([mainWindow](ServiceLocator&) {
        return std::make_shared<DesktopAnswerWindowService>(mainWindow);
    });
    locator.registerLazySingleton<ListeningGuard>(
        [](ServiceLocator&) { return std::make_shared<DeviceListeningGuard>(); });
    // What follows needs the messenger, directly or through MicCaptureService. Keep services that
    // do not need the channel above this return; placed below, they would go unregistered whenever
    // the module has no messenger.
    if (!module.channelMessenger) {
        return;
    }
    locator.registerLazySingleton<channel::BinaryMessenger>(module.channelMessenger);
    locator.registerLazySingleton<LoopcatchService>([](ServiceLocator& l) {
        return std::make_shared<WindowsLoopcatchService>(pluginClient(l));
    });
    locator.registerLazySingleton<MicCaptureService>([](ServiceLocator& l) {
        return std::make_shared<PluginMicCaptureService>(pluginClient(l));
    });
    // The folder is passed on as a function and is not called here. MicCaptureService resolves to
    // the same singleton that other users of the microphone get.
    locator.registerLazySingleton<MicRecordingService>(
        [applicationSupportFolder](ServiceLocator& l) {
            return std::make_shared<FileMicRecordingService>(
                l.get<MicCaptureService>(), applicationSupportFolder, l.get<Clock>());
        });
    locator.registerLazySingleton<TextToSpeechService>([](ServiceLocator& l) {
        return std::make_shared<SapiTextToSpeechService>(pluginClient(l));
    });
}

}  // namespace tandiq
