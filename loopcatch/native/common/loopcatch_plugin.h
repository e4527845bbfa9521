#pragma once

#include <memory>
#include <string>

#include "engine/channel/method_call.h"
#include "engine/channel/method_result.h"
#include "engine/channel/plugin.h"
#include "engine/channel/plugin_registrar.h"
#include "loopcatch/native/common/audio_capture.h"
#include "loopcatch/native/common/platform_services.h"
#include "loopcatch/native/common/speech_voice.h"

namespace loopcatch {

// Answers the "loopcatch" channel: "start", "read" and "stop" of the two
// capture sources, and "speak", "isSpeaking" and "stopSpeaking" of the voice.
// Every call arrives on the platform thread and is answered before it returns.
class LoopcatchPlugin : public tandiq::channel::Plugin {
public:
    static constexpr const char* kChannelName = "loopcatch";

    // Registers a plug-in over this platform's capture devices and voice.
    static void RegisterWithRegistrar(tandiq::channel::PluginRegistrar* registrar);
    // The same over the given services (tests pass fakes).
    static void RegisterWithRegistrar(tandiq::channel::PluginRegistrar* registrar,
                                      PlatformServices services);

    explicit LoopcatchPlugin(PlatformServices services);
    ~LoopcatchPlugin() override;

    LoopcatchPlugin(const LoopcatchPlugin&) = delete;
    LoopcatchPlugin& operator=(const LoopcatchPlugin&) = delete;

    void HandleMethodCall(const tandiq::channel::MethodCall& call,
                          std::unique_ptr<tandiq::channel::MethodResult> result);

    // Empty text once the text is queued, else the failure text.
    std::string Speak(const std::string& text);

private:
    AudioCapture system_capture_;
    AudioCapture mic_capture_;
    std::unique_ptr<SpeechVoice> voice_;
    const SpeechVoiceFactory create_voice_;
};

}  // namespace loopcatch
