/*
 * Speaks text through one SAPI voice object. Creation makes the voice and then tries to switch it
 * to a preferred installed one; only a failure of the first step is reported. Speaking is
 * asynchronous, so the other calls exist to cut it short or to poll whether it is still going on.
 */
#include "loopcatch/native/windows/sapi_voice.h"

#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"

namespace loopcatch {

namespace {

void chooseVoiceToken(ISpVoice& voice, const ComFunctions& com) {
    ComRef<ISpObjectTokenCategory> category;
    if (FAILED(com.create_instance(__uuidof(SpObjectTokenCategory), CLSCTX_ALL,
                                   __uuidof(ISpObjectTokenCategory), category.PutVoid()))) {
        return;
    }
    // FALSE means that a missing category is not created.
    if (FAILED(category->SetId(SapiVoice::kVoiceCategory, FALSE))) {
        return;
    }
    ComRef<IEnumSpObjectTokens> tokens;
    if (FAILED(category->EnumTokens(SapiVoice::kRequiredAttributes, SapiVoice::kOptionalAttributes,
                                    tokens.Put())) ||
        !tokens) {
        return;
    }
    ComRef<ISpObjectToken> token;
    // An empty list gives S_FALSE, which FAILED() would let through, so the test is for S_OK
    // itself.
    if (tokens->Next(1, token.Put(), nullptr) == S_OK && token) {
        voice.SetVoice(token.Get());
    }
}

}  // namespace

std::wstring utf8ToUtf16(const std::string& text) {
    // With -1 the count includes the final NUL, so "abc" gives 4, and text after an embedded NUL
    // is dropped. A count of 0 means failure and yields a single NUL, which SAPI reads as empty
    // text.
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, converted.data(), length);
    }
    return converted;
}

VoiceCreation SapiVoice::Create(const ComFunctions& com) {
    ComRef<ISpVoice> voice;
    const HRESULT result =
        com.create_instance(__uuidof(SpVoice), CLSCTX_ALL, __uuidof(ISpVoice), voice.PutVoid());
    if (FAILED(result)) {
        return {nullptr, failureText(steps::kCreateVoice, static_cast<ResultCode>(result))};
    }
    chooseVoiceToken(*voice.Get(), com);
    return {std::make_unique<SapiVoice>(std::move(voice)), {}};
}

std::string SapiVoice::Speak(const std::string& text) {
    const std::wstring wide = utf8ToUtf16(text);
    const HRESULT result = voice_->Speak(wide.c_str(), kSpeakFlags, nullptr);
    return FAILED(result) ? failureText(steps::kSpeak, static_cast<ResultCode>(result))
                          : std::string();
}

void SapiVoice::StopSpeaking() {
    voice_->Speak(nullptr, kSilenceFlags, nullptr);
}

bool SapiVoice::IsSpeaking() {
    // A wait of 0 ms only polls: S_FALSE says the time ran out with speech still pending. An error
    // counts as not speaking.
    return voice_->WaitUntilDone(0) == S_FALSE;
}

}  // namespace loopcatch
