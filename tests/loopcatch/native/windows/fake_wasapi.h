/*
 * Implements the Core Audio interfaces needed for capture as four fakes owned by one FakeWasapi. A
 * test fills in results and packets, gives com() to the code under test, and reads back the
 * recorded arguments, counters and release log. No device or clock is involved: a packet can be
 * read as soon as it is queued, whether or not the client was started. The fakes refer back to
 * their FakeWasapi, which therefore has to outlive the pointers it hands out.
 */
#pragma once

#include <audioclient.h>
#include <mmdeviceapi.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "fake_com.h"
#include "loopcatch/native/windows/com_functions.h"

namespace loopcatch::testing {

class FakeWasapi;

// Serves packets in queue order. A reader would ask GetNextPacketSize, take the packet with
// GetBuffer and give it back with ReleaseBuffer, but the fake does not enforce that pairing;
// releasedFrames shows what was returned.
class FakeCaptureClient final : public FakeUnknown<IAudioCaptureClient> {
public:
    explicit FakeCaptureClient(FakeWasapi& wasapi);
    HRESULT STDMETHODCALLTYPE GetBuffer(BYTE** data, UINT32* frames, DWORD* flags,
                                        UINT64* devicePosition, UINT64* counterPosition) override;
    HRESULT STDMETHODCALLTYPE ReleaseBuffer(UINT32 frames) override;
    HRESULT STDMETHODCALLTYPE GetNextPacketSize(UINT32* frames) override;

private:
    FakeWasapi& wasapi_;
};

// SetEventHandle is refused, so capture over this fake has to poll for packets. Stop is counted
// and succeeds in every case, having no result field.
class FakeAudioClient final : public FakeUnknown<IAudioClient> {
public:
    explicit FakeAudioClient(FakeWasapi& wasapi);
    HRESULT STDMETHODCALLTYPE Initialize(AUDCLNT_SHAREMODE mode, DWORD flags,
                                         REFERENCE_TIME bufferDuration, REFERENCE_TIME periodicity,
                                         const WAVEFORMATEX* format, LPCGUID session) override;
    HRESULT STDMETHODCALLTYPE GetBufferSize(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStreamLatency(REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentPadding(UINT32*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsFormatSupported(AUDCLNT_SHAREMODE, const WAVEFORMATEX*,
                                                WAVEFORMATEX**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetMixFormat(WAVEFORMATEX**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDevicePeriod(REFERENCE_TIME*, REFERENCE_TIME*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Start() override;
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Reset() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetEventHandle(HANDLE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetService(REFIID id, void** service) override;

private:
    FakeWasapi& wasapi_;
};

// Hands out the audio client for IAudioClient alone; a request for any other interface gets
// E_NOINTERFACE.
class FakeEndpoint final : public FakeUnknown<IMMDevice> {
public:
    explicit FakeEndpoint(FakeWasapi& wasapi);
    HRESULT STDMETHODCALLTYPE Activate(REFIID id, DWORD context, PROPVARIANT* parameters,
                                       void** object) override;
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }

private:
    FakeWasapi& wasapi_;
};

// The endpoint can be reached only as the default one, and the same object is returned for every
// flow and role. A test must check the recorded flow and role to know which was wanted.
class FakeEnumerator final : public FakeUnknown<IMMDeviceEnumerator> {
public:
    explicit FakeEnumerator(FakeWasapi& wasapi);
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role,
                                                      IMMDevice** endpoint) override;
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE
    RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE
    UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }

private:
    FakeWasapi& wasapi_;
};

// A scripted Core Audio: what each step answers, the packets the capture
// client hands out, and a record of every call made.
class FakeWasapi {
public:
    // One capture packet. flags reaches the caller of GetBuffer unchanged; an odd last byte would
    // not be counted as a frame.
    struct Packet {
        std::vector<std::uint8_t> bytes;  // frames x 2 bytes
        DWORD flags = 0;
    };

    // Results of the steps, in order; S_OK unless a test says otherwise.
    HRESULT initializeResult = S_OK;
    HRESULT createResult = S_OK;
    HRESULT endpointResult = S_OK;
    HRESULT activateResult = S_OK;
    HRESULT clientInitializeResult = S_OK;
    HRESULT serviceResult = S_OK;
    HRESULT startResult = S_OK;
    HRESULT packetSizeResult = S_OK;
    HRESULT getBufferResult = S_OK;

    // Tests append at the back and GetBuffer takes from the front, so what remains here was not
    // read.
    std::deque<Packet> packets;

    // What was asked.
    int comJoins = 0;
    int comLeaves = 0;
    DWORD concurrency = 0;
    CLSID createdClass{};
    DWORD createContext = 0;
    EDataFlow flow = eAll;
    ERole role = eConsole;
    DWORD activateContext = 0;
    bool activationParameters = false;
    AUDCLNT_SHAREMODE shareMode = AUDCLNT_SHAREMODE_EXCLUSIVE;
    DWORD streamFlags = 0;
    REFERENCE_TIME bufferDuration = 0;
    // Starts at -1 so that a recorded 0 can be told from an Initialize that was not called.
    REFERENCE_TIME periodicity = -1;
    WAVEFORMATEX format{};
    bool sessionGuid = false;
    int starts = 0;
    int stops = 0;
    std::vector<UINT32> releasedFrames;
    bool askedForPositions = false;

    // Declared ahead of the fakes because their constructors read it, and members are initialised
    // in declaration order.
    ReleaseLog releases = std::make_shared<std::vector<std::string>>();
    FakeEnumerator enumerator{*this};
    FakeEndpoint endpoint{*this};
    FakeAudioClient client{*this};
    FakeCaptureClient captureClient{*this};

    ComFunctions com();
    // Looks at the reference counts of the four fakes; whether COM was left is a separate matter,
    // counted in comLeaves.
    bool allReleased() const;

private:
    // Lets GetBuffer fill handedOut_, which backs the pointer it returns. The bytes are kept here
    // because a local buffer would be gone when the call ends.
    friend class FakeCaptureClient;
    std::vector<std::uint8_t> handedOut_;
};

}  // namespace loopcatch::testing
