#include "loopcatch/native/linux/espeak_voice.h"

#include <mutex>
#include <string_view>

#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"
#include "loopcatch/native/linux/espeak_functions.h"
#include "loopcatch/native/linux/sound_server_probe.h"

namespace loopcatch {

namespace {

constexpr std::string_view kPreferredLanguage = "en-in";
constexpr unsigned char kFemale = 2;

// Only reached once the engine has been initialised, which needs the
// functions loaded.
const EspeakFunctions& espeak() {
    return *espeakFunctions();
}

// The engine's state is global: initialise it once per process and keep it
// (re-initialising a running engine is not supported). The espeak_ng_*
// calls report errors instead of ending the process as espeak_Initialize does.
ResultCode initialiseEngineOnce() {
    static std::mutex mutex;
    static bool initialised = false;
    const std::lock_guard lock(mutex);
    if (initialised) {
        return 0;
    }
    if (espeakFunctions() == nullptr) {
        return kModuleNotFound;
    }
    espeak().espeak_ng_InitializePath(nullptr);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    espeak_ng_STATUS status = espeak().espeak_ng_Initialize(&context);
    espeak().espeak_ng_ClearErrorContext(&context);
    if (status == ENS_OK) {
        status = espeak().espeak_ng_InitializeOutput(ENOUTPUT_MODE_SPEAK_AUDIO, 0, nullptr);
    }
    if (status != ENS_OK) {
        return kGenericFailure;
    }
    initialised = true;
    return 0;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// A voice's languages are pairs of a priority byte and a language name,
// ended by a zero priority.
bool speaksLanguage(const espeak_VOICE& voice, std::string_view language) {
    const char* entry = voice.languages;
    while (entry != nullptr && *entry != 0) {
        const std::string_view name(entry + 1);
        if (equalsIgnoringCase(name, language)) {
            return true;
        }
        entry += 1 + name.size() + 1;
    }
    return false;
}

// Only an exact language match counts; without one the default voice stays.
void chooseVoice() {
    const espeak_VOICE** voices = espeak().espeak_ListVoices(nullptr);
    const espeak_VOICE* chosen = nullptr;
    for (; voices != nullptr && *voices != nullptr; ++voices) {
        const espeak_VOICE& voice = **voices;
        if (!speaksLanguage(voice, kPreferredLanguage)) {
            continue;
        }
        if (chosen == nullptr || (voice.gender == kFemale && chosen->gender != kFemale)) {
            chosen = &voice;
        }
    }
    if (chosen != nullptr && chosen->name != nullptr) {
        espeak().espeak_SetVoiceByName(chosen->name);
    }
}

}  // namespace

VoiceCreation EspeakVoice::Create() {
    if (const ResultCode code = initialiseEngineOnce(); isFailure(code)) {
        return {nullptr, failureText(steps::kCreateVoice, code)};
    }
    chooseVoice();
    return {std::unique_ptr<SpeechVoice>(new EspeakVoice()), {}};
}

EspeakVoice::~EspeakVoice() {
    espeak().espeak_Cancel();
}

std::string EspeakVoice::Speak(const std::string& text) {
    // Without a sound server the engine still reports success and plays
    // nothing; say so instead.
    if (const ResultCode code = probeSoundServer(); isFailure(code)) {
        return failureText(steps::kSpeak, code);
    }
    espeak().espeak_Cancel();
    const espeak_ERROR error = espeak().espeak_Synth(
        text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    return error == EE_OK ? std::string() : failureText(steps::kSpeak, kGenericFailure);
}

void EspeakVoice::StopSpeaking() {
    espeak().espeak_Cancel();
}

bool EspeakVoice::IsSpeaking() {
    return espeak().espeak_IsPlaying() != 0;
}

}  // namespace loopcatch
