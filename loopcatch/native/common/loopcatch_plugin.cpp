/*
 * Connects the method channel to two audio captures and a speech voice. Registration hands the
 * plug-in to the registrar and leaves the channel a handler that forwards each call to it. A call
 * is dispatched by method name, and the operations that can fail return a text in which empty
 * means success, which becomes either a success reply or an error reply. The voice is made by the
 * first "speak" call and kept for later ones.
 */
#include "loopcatch/native/common/loopcatch_plugin.h"

#include <utility>

#include "engine/channel/method_channel.h"
#include "loopcatch/native/common/call_arguments.h"

namespace loopcatch {

using tandiq::channel::EncodableValue;
using tandiq::channel::MethodCall;
using tandiq::channel::MethodChannel;
using tandiq::channel::MethodResult;
using tandiq::channel::PluginRegistrar;

void LoopcatchPlugin::RegisterWithRegistrar(PluginRegistrar* registrar) {
    RegisterWithRegistrar(registrar, platformServices());
}

void LoopcatchPlugin::RegisterWithRegistrar(PluginRegistrar* registrar, PlatformServices services) {
    const MethodChannel channel(registrar->messenger(), kChannelName);
    // The handler's raw pointer has to be taken before addPlugin, because the move leaves this
    // unique_ptr null.
    auto plugin = std::make_unique<LoopcatchPlugin>(std::move(services));
    // The registrar owns the plug-in and outlives the handler's last call.
    channel.setMethodCallHandler(
        [target = plugin.get()](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            target->HandleMethodCall(call, std::move(result));
        });
    registrar->addPlugin(std::move(plugin));
}

LoopcatchPlugin::LoopcatchPlugin(PlatformServices services)
    : system_capture_(CaptureSource::System, services.capture),
      mic_capture_(CaptureSource::Microphone, services.capture),
      create_voice_(std::move(services.create_voice)) {}

LoopcatchPlugin::~LoopcatchPlugin() {
    // The voice goes first, then the microphone, then system audio (the
    // members' own order of destruction after this).
    voice_.reset();
}

void LoopcatchPlugin::HandleMethodCall(const MethodCall& call,
                                       std::unique_ptr<MethodResult> result) {
    const CallArguments arguments = CallArguments::Scan(call.arguments());
    // The source is picked before the method name is looked at; the speech methods and unknown
    // names simply don't use it.
    AudioCapture& capture = arguments.ChoosesMicrophone() ? mic_capture_ : system_capture_;
    const std::string& method = call.methodName();

    if (method == "speak") {
        std::string failure = Speak(arguments.text);
        if (failure.empty()) {
            result->success();
        } else {
            result->error("speak_failed", std::move(failure));
        }
    } else if (method == "stopSpeaking") {
        // Without a voice there is nothing to silence, so this succeeds without creating one;
        // "isSpeaking" likewise answers false.
        if (voice_) {
            voice_->StopSpeaking();
        }
        result->success();
    } else if (method == "isSpeaking") {
        result->success(EncodableValue(voice_ ? voice_->IsSpeaking() : false));
    } else if (method == "start") {
        std::string failure = capture.Start();
        if (failure.empty()) {
            result->success();
        } else {
            result->error("start_failed", std::move(failure));
        }
    } else if (method == "read") {
        result->success(EncodableValue(capture.Read()));
    } else if (method == "stop") {
        capture.Stop();
        result->success();
    } else {
        result->notImplemented();
    }
}

std::string LoopcatchPlugin::Speak(const std::string& text) {
    // A failed creation leaves voice_ null, so the next "speak" runs the factory again instead of
    // repeating an old failure.
    if (!voice_) {
        VoiceCreation created = create_voice_();
        if (!created.voice) {
            return created.failure;
        }
        voice_ = std::move(created.voice);
    }
    return voice_->Speak(text);
}

}  // namespace loopcatch
