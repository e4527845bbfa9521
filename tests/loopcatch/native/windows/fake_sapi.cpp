/*
 * Answers SAPI calls from result codes stored in a FakeSapi and writes the arguments back into
 * that same object. A caller starts with the functions from com() and gets the voice or the
 * category through create_instance; from the category it goes on to the enumeration, the token and
 * SetVoice. The fakes keep no script or record themselves, so a test sets results before the calls
 * and reads the fields afterwards.
 */
#include "fake_sapi.h"

namespace loopcatch::testing {

FakeToken::FakeToken(FakeSapi& sapi) : FakeDataKey("token", sapi.releases) {}

FakeTokenEnumeration::FakeTokenEnumeration(FakeSapi& sapi)
    : FakeUnknown("token enumeration", sapi.releases), sapi_(sapi) {}

HRESULT FakeTokenEnumeration::Next(ULONG count, ISpObjectToken** tokens, ULONG* fetched) {
    // Compares with S_OK and not with FAILED, because S_FALSE is a success code that here means no
    // token. A count other than 1 gives E_INVALIDARG only while nextResult is S_OK; otherwise the
    // scripted code wins.
    if (count != 1 || sapi_.nextResult != S_OK) {
        *tokens = nullptr;
        if (fetched != nullptr) {
            *fetched = 0;
        }
        return sapi_.nextResult == S_OK ? E_INVALIDARG : sapi_.nextResult;
    }
    *tokens = sapi_.token.handOut();
    if (fetched != nullptr) {
        *fetched = 1;
    }
    return S_OK;
}

FakeTokenCategory::FakeTokenCategory(FakeSapi& sapi)
    : FakeDataKey("category", sapi.releases), sapi_(sapi) {}

HRESULT FakeTokenCategory::SetId(LPCWSTR id, WINBOOL createIfMissing) {
    sapi_.categoryId = id;
    sapi_.createCategory = createIfMissing != FALSE;
    return sapi_.setIdResult;
}

HRESULT FakeTokenCategory::EnumTokens(LPCWSTR required, LPCWSTR optional,
                                      IEnumSpObjectTokens** tokens) {
    sapi_.requiredAttributes = required == nullptr ? L"" : required;
    sapi_.optionalAttributes = optional == nullptr ? L"" : optional;
    if (FAILED(sapi_.enumTokensResult)) {
        *tokens = nullptr;
        return sapi_.enumTokensResult;
    }
    *tokens = sapi_.tokens.handOut();
    return S_OK;
}

FakeVoice::FakeVoice(FakeSapi& sapi) : FakeUnknown("voice", sapi.releases), sapi_(sapi) {}

HRESULT FakeVoice::SetVoice(ISpObjectToken* token) {
    // Keeps the bare address and takes no reference, so recording the choice does not disturb the
    // count that onlyTheVoiceHeld() reads.
    sapi_.chosenToken = token;
    return S_OK;
}

HRESULT FakeVoice::Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) {
    // Recorded before the scripted result is returned, so failed calls are listed too.
    sapi_.speaks.push_back(
        {text == nullptr, text == nullptr ? L"" : text, flags, streamNumber != nullptr});
    return sapi_.speakResult;
}

HRESULT FakeVoice::SetRate(LONG) {
    sapi_.rateOrVolumeSet = true;
    return S_OK;
}

HRESULT FakeVoice::SetVolume(USHORT) {
    sapi_.rateOrVolumeSet = true;
    return S_OK;
}

HRESULT FakeVoice::WaitUntilDone(ULONG timeout) {
    sapi_.waits.push_back(timeout);
    return sapi_.waitResult;
}

ComFunctions FakeSapi::com() {
    ComFunctions functions;
    functions.initialize = [](DWORD) { return E_UNEXPECTED; };
    functions.uninitialize = [] {};
    // Captures this, so the FakeSapi must outlive the returned functions and their copies.
    functions.create_instance = [this](REFCLSID classId, DWORD context, REFIID id, void** object) {
        createdClasses.push_back(classId);
        createContexts.push_back(context);
        *object = nullptr;
        // Class and interface must both match: SpVoice asked for under another interface ends at
        // REGDB_E_CLASSNOTREG.
        if (IsEqualCLSID(classId, __uuidof(SpVoice)) && id == __uuidof(ISpVoice)) {
            if (FAILED(voiceCreation)) {
                return voiceCreation;
            }
            *object = voice.handOut();
            return S_OK;
        }
        if (IsEqualCLSID(classId, __uuidof(SpObjectTokenCategory)) &&
            id == __uuidof(ISpObjectTokenCategory)) {
            if (FAILED(categoryCreation)) {
                return categoryCreation;
            }
            *object = category.handOut();
            return S_OK;
        }
        return REGDB_E_CLASSNOTREG;
    };
    return functions;
}

bool FakeSapi::onlyTheVoiceHeld() const {
    return category.references() == 0 && tokens.references() == 0 && token.references() == 0;
}

}  // namespace loopcatch::testing
