#pragma once

#include <windows.h>  // sapi.h expects the base Windows types

#include <sapi.h>

#include <string>

#include "loopcatch/native/common/speech_voice.h"
#include "loopcatch/native/windows/com_functions.h"
#include "loopcatch/native/windows/com_ref.h"

namespace loopcatch {

// A SAPI 5 voice (ISpVoice) on the platform thread's single-threaded
// apartment.
class SapiVoice final : public SpeechVoice {
public:
    // Asynchronous, purge before speak, never markup.
    static constexpr DWORD kSpeakFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML;
    // Speaking nothing with these silences the voice and empties its queue.
    static constexpr DWORD kSilenceFlags = SPF_ASYNC | SPF_PURGEBEFORESPEAK;

    static constexpr const wchar_t* kVoiceCategory =
        L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices";
    static constexpr const wchar_t* kRequiredAttributes = L"Language=4009";  // English (India)
    static constexpr const wchar_t* kOptionalAttributes = L"Gender=Female";

    // Creates an SpVoice and gives it the first OneCore voice for English
    // (India), female ones first; any failure of that choice keeps the
    // system's default voice.
    static VoiceCreation Create(const ComFunctions& com);

    explicit SapiVoice(ComRef<ISpVoice> voice) : voice_(std::move(voice)) {}

    std::string Speak(const std::string& text) override;
    void StopSpeaking() override;
    bool IsSpeaking() override;

private:
    ComRef<ISpVoice> voice_;
};

// UTF-8 to a NUL-terminated UTF-16 text for SAPI; never an empty buffer.
std::wstring utf8ToUtf16(const std::string& text);

}  // namespace loopcatch
