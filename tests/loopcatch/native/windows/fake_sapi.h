/*
 * Implements the SAPI voice, category, enumeration and token interfaces as members of one
 * FakeSapi, which holds both the scripted results and the recorded arguments. Methods outside the
 * script return E_NOTIMPL, or a null handle where the return type is HANDLE. A test sets the
 * result fields, passes com() to the code under test, then inspects the records and reference
 * counts. The fakes live exactly as long as their FakeSapi, whatever their counts say, so it has
 * to outlive the interface pointers it hands out.
 */
#pragma once

#include <windows.h>

#include <sapi.h>

#include <string>
#include <vector>

#include "fake_com.h"
#include "loopcatch/native/windows/com_functions.h"

namespace loopcatch::testing {

// Declared ahead because the fakes hold references to it, while FakeSapi holds the fakes by value
// and so needs their full definitions first.
class FakeSapi;

// The data-key part shared by categories and tokens: nothing of it is used.
template <class Interface>
class FakeDataKey : public FakeUnknown<Interface> {
public:
    using FakeUnknown<Interface>::FakeUnknown;
    HRESULT STDMETHODCALLTYPE SetData(LPCWSTR, ULONG, const BYTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetData(LPCWSTR, ULONG*, BYTE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStringValue(LPCWSTR, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStringValue(LPCWSTR, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetDWORD(LPCWSTR, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDWORD(LPCWSTR, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OpenKey(LPCWSTR, ISpDataKey**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateKey(LPCWSTR, ISpDataKey**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteKey(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteValue(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumKeys(ULONG, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumValues(ULONG, LPWSTR*) override { return E_NOTIMPL; }
};

// Has no script of its own: what matters is which token reaches SetVoice, and its address tells
// that. The constructor uses the FakeSapi just for the release log and keeps no reference to it.
class FakeToken final : public FakeDataKey<ISpObjectToken> {
public:
    explicit FakeToken(FakeSapi& sapi);
    HRESULT STDMETHODCALLTYPE SetId(LPCWSTR, LPCWSTR, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCategory(ISpObjectTokenCategory**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown*, DWORD, REFIID, void**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetStorageFileName(REFCLSID, LPCWSTR, LPCWSTR, ULONG,
                                                 LPWSTR*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE RemoveStorageFileName(REFCLSID, LPCWSTR, WINBOOL) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Remove(const CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, IUnknown*, WINBOOL*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG, IUnknown*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MatchesAttributes(LPCWSTR, WINBOOL*) override { return E_NOTIMPL; }
};

// Offers the same token on each successful Next and never reaches an end by itself; a test sets
// nextResult to S_FALSE to make it look empty. Code under test can fetch through Next alone, one
// token at a time.
class FakeTokenEnumeration final : public FakeUnknown<IEnumSpObjectTokens> {
public:
    explicit FakeTokenEnumeration(FakeSapi& sapi);
    HRESULT STDMETHODCALLTYPE Next(ULONG count, ISpObjectToken** tokens, ULONG* fetched) override;
    HRESULT STDMETHODCALLTYPE Skip(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IEnumSpObjectTokens**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Item(ULONG, ISpObjectToken**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCount(ULONG*) override { return E_NOTIMPL; }

private:
    FakeSapi& sapi_;
};

// SetId and EnumTokens are the scripted steps, and they are independent here: EnumTokens answers
// even if SetId failed or was not called. A test that cares about the category must therefore
// check categoryId.
class FakeTokenCategory final : public FakeDataKey<ISpObjectTokenCategory> {
public:
    explicit FakeTokenCategory(FakeSapi& sapi);
    HRESULT STDMETHODCALLTYPE SetId(LPCWSTR id, WINBOOL createIfMissing) override;
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDataKey(SPDATAKEYLOCATION, ISpDataKey**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumTokens(LPCWSTR required, LPCWSTR optional,
                                         IEnumSpObjectTokens** tokens) override;
    HRESULT STDMETHODCALLTYPE SetDefaultTokenId(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDefaultTokenId(LPWSTR*) override { return E_NOTIMPL; }

private:
    FakeSapi& sapi_;
};

// The pure virtual methods of ISpVoice and its base interfaces all need an override, or the class
// would stay abstract and could not be a member of FakeSapi. SetRate and SetVolume succeed and
// leave a mark, which lets a test show that they were not called.
class FakeVoice final : public FakeUnknown<ISpVoice> {
public:
    explicit FakeVoice(FakeSapi& sapi);
    // ISpNotifySource and ISpEventSource: unused.
    HRESULT STDMETHODCALLTYPE SetNotifySink(ISpNotifySink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetNotifyWindowMessage(HWND, UINT, WPARAM, LPARAM) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackFunction(SPNOTIFYCALLBACK*, WPARAM,
                                                        LPARAM) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyCallbackInterface(ISpNotifyCallback*, WPARAM,
                                                         LPARAM) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetNotifyWin32Event() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitForNotifyEvent(DWORD) override { return E_NOTIMPL; }
    HANDLE STDMETHODCALLTYPE GetNotifyEventHandle() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE SetInterest(ULONGLONG, ULONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetEvents(ULONG, SPEVENT*, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetInfo(SPEVENTSOURCEINFO*) override { return E_NOTIMPL; }
    // ISpVoice: SetVoice, Speak and WaitUntilDone are what the plug-in uses.
    HRESULT STDMETHODCALLTYPE SetOutput(IUnknown*, WINBOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOutputObjectToken(ISpObjectToken**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetOutputStream(ISpStreamFormat**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Pause() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Resume() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVoice(ISpObjectToken* token) override;
    HRESULT STDMETHODCALLTYPE GetVoice(ISpObjectToken**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Speak(LPCWSTR text, DWORD flags, ULONG* streamNumber) override;
    HRESULT STDMETHODCALLTYPE SpeakStream(IStream*, DWORD, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStatus(SPVOICESTATUS*, LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Skip(LPCWSTR, LONG, ULONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPriority(SPVPRIORITY) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPriority(SPVPRIORITY*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAlertBoundary(SPEVENTENUM) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetAlertBoundary(SPEVENTENUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetRate(LONG) override;
    HRESULT STDMETHODCALLTYPE GetRate(LONG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVolume(USHORT) override;
    HRESULT STDMETHODCALLTYPE GetVolume(USHORT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE WaitUntilDone(ULONG timeout) override;
    HRESULT STDMETHODCALLTYPE SetSyncSpeakTimeout(ULONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSyncSpeakTimeout(ULONG*) override { return E_NOTIMPL; }
    HANDLE STDMETHODCALLTYPE SpeakCompleteEvent() override { return nullptr; }
    HRESULT STDMETHODCALLTYPE IsUISupported(LPCWSTR, void*, ULONG, WINBOOL*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DisplayUI(HWND, LPCWSTR, LPCWSTR, void*, ULONG) override {
        return E_NOTIMPL;
    }

private:
    FakeSapi& sapi_;
};

// A scripted SAPI: what creating, choosing and speaking answer, and a record
// of every call made.
class FakeSapi {
public:
    // One Speak call as it arrived. nullText tells a null pointer from an empty string, since text
    // is empty in both cases; streamNumberAsked says whether the caller passed a place for the
    // stream number.
    struct SpeakCall {
        bool nullText;
        std::wstring text;
        DWORD flags;
        bool streamNumberAsked;
    };

    // Scripted results, read at the moment of each call, so a test may change them between calls.
    // With a failing code, the creating and enumerating steps hand out no object.
    HRESULT voiceCreation = S_OK;
    HRESULT categoryCreation = S_OK;
    HRESULT setIdResult = S_OK;
    HRESULT enumTokensResult = S_OK;
    HRESULT nextResult = S_OK;  // S_FALSE: no matching voice
    HRESULT speakResult = S_OK;
    HRESULT waitResult = S_OK;  // S_FALSE while speaking

    // Grows together with createContexts, one entry per create_instance call, refused ones
    // included: index 0 in both belongs to the first request.
    std::vector<CLSID> createdClasses;
    std::vector<DWORD> createContexts;
    std::wstring categoryId;
    // Starts as true, so that false proves SetId was called with FALSE.
    bool createCategory = true;
    // Empty when EnumTokens was not called, and also when it was given null or an empty string;
    // the same holds for optionalAttributes.
    std::wstring requiredAttributes;
    std::wstring optionalAttributes;
    // Borrowed pointer, meant for comparison with the address of token. Null means that SetVoice
    // was not called, or was called with null.
    ISpObjectToken* chosenToken = nullptr;
    std::vector<SpeakCall> speaks;
    // The timeout of each WaitUntilDone call, in order; the fake returns at once whatever the
    // timeout is.
    std::vector<ULONG> waits;
    // One flag for both setters; the values they were given are not kept.
    bool rateOrVolumeSet = false;

    // Must stay ahead of the four fakes: members are initialised in declaration order, and each
    // fake's constructor passes releases on to its base. Declared after them, it would be read
    // before it is constructed.
    ReleaseLog releases = std::make_shared<std::vector<std::string>>();
    // Built from *this while FakeSapi is still under construction, so the fakes' constructors may
    // only store the reference or read members declared above. The stored references also tie the
    // fakes to this address, so a FakeSapi has to stay where it was created.
    FakeVoice voice{*this};
    FakeTokenCategory category{*this};
    FakeTokenEnumeration tokens{*this};
    FakeToken token{*this};

    // Initialising COM through these functions fails with E_UNEXPECTED and uninitialising does
    // nothing, so code under test cannot rely on joining COM itself.
    ComFunctions com();
    // Every reference but the ones a living voice holds was given back.
    bool onlyTheVoiceHeld() const;
};

}  // namespace loopcatch::testing
