/*
 * Plays the Core Audio chain from enumerator to endpoint to audio client to capture client, each
 * step handing out the next object or the failure scripted in FakeWasapi. Where a step records its
 * arguments, it does so before looking at the scripted result, so failed calls leave a trace too.
 * Captured data goes from the packets queue to the caller through GetBuffer. No step checks that
 * earlier ones, such as Initialize or Start, were called.
 */
#include "fake_wasapi.h"

namespace loopcatch::testing {

FakeCaptureClient::FakeCaptureClient(FakeWasapi& wasapi)
    : FakeUnknown("capture client", wasapi.releases), wasapi_(wasapi) {}

HRESULT FakeCaptureClient::GetBuffer(BYTE** data, UINT32* frames, DWORD* flags,
                                     UINT64* devicePosition, UINT64* counterPosition) {
    // Overwritten by each call, so it describes the latest GetBuffer only.
    wasapi_.askedForPositions = devicePosition != nullptr || counterPosition != nullptr;
    // A scripted failure comes first and leaves the packet queued, so a later call can still
    // deliver it. AUDCLNT_S_BUFFER_EMPTY is a success code that leaves the outputs unset, so
    // callers have to test for it apart from FAILED.
    if (FAILED(wasapi_.getBufferResult) || wasapi_.packets.empty()) {
        return FAILED(wasapi_.getBufferResult) ? wasapi_.getBufferResult : AUDCLNT_S_BUFFER_EMPTY;
    }
    // The bytes move on into handedOut_, so the caller's pointer survives the queue entry and
    // stays good until the next successful GetBuffer. A frame is 2 bytes: a packet of 640 bytes is
    // reported as 320 frames.
    FakeWasapi::Packet packet = std::move(wasapi_.packets.front());
    wasapi_.packets.pop_front();
    wasapi_.handedOut_ = std::move(packet.bytes);
    *data = wasapi_.handedOut_.data();
    *frames = static_cast<UINT32>(wasapi_.handedOut_.size() / 2);
    *flags = packet.flags;
    return S_OK;
}

HRESULT FakeCaptureClient::ReleaseBuffer(UINT32 frames) {
    // Only notes the count. The packet already left the queue in GetBuffer, so releasing 0 frames
    // does not bring it back.
    wasapi_.releasedFrames.push_back(frames);
    return S_OK;
}

// Measures the front packet without removing it; an empty queue gives 0 and S_OK.
HRESULT FakeCaptureClient::GetNextPacketSize(UINT32* frames) {
    if (FAILED(wasapi_.packetSizeResult)) {
        return wasapi_.packetSizeResult;
    }
    *frames =
        wasapi_.packets.empty() ? 0 : static_cast<UINT32>(wasapi_.packets.front().bytes.size() / 2);
    return S_OK;
}

FakeAudioClient::FakeAudioClient(FakeWasapi& wasapi)
    : FakeUnknown("audio client", wasapi.releases), wasapi_(wasapi) {}

HRESULT FakeAudioClient::Initialize(AUDCLNT_SHAREMODE mode, DWORD flags,
                                    REFERENCE_TIME bufferDuration, REFERENCE_TIME periodicity,
                                    const WAVEFORMATEX* format, LPCGUID session) {
    wasapi_.shareMode = mode;
    wasapi_.streamFlags = flags;
    wasapi_.bufferDuration = bufferDuration;
    wasapi_.periodicity = periodicity;
    // Copies the structure, so the record does not depend on the caller's format staying alive.
    // format must not be null.
    wasapi_.format = *format;
    wasapi_.sessionGuid = session != nullptr;
    return wasapi_.clientInitializeResult;
}

HRESULT FakeAudioClient::Start() {
    ++wasapi_.starts;
    return wasapi_.startResult;
}

HRESULT FakeAudioClient::Stop() {
    ++wasapi_.stops;
    return S_OK;
}

HRESULT FakeAudioClient::GetService(REFIID id, void** service) {
    if (FAILED(wasapi_.serviceResult)) {
        *service = nullptr;
        return wasapi_.serviceResult;
    }
    if (id != __uuidof(IAudioCaptureClient)) {
        *service = nullptr;
        return E_NOINTERFACE;
    }
    *service = wasapi_.captureClient.handOut();
    return S_OK;
}

FakeEndpoint::FakeEndpoint(FakeWasapi& wasapi)
    : FakeUnknown("endpoint", wasapi.releases), wasapi_(wasapi) {}

HRESULT FakeEndpoint::Activate(REFIID id, DWORD context, PROPVARIANT* parameters, void** object) {
    wasapi_.activateContext = context;
    wasapi_.activationParameters = parameters != nullptr;
    // The scripted failure takes precedence; E_NOINTERFACE appears when the script allows success
    // but another interface is asked for.
    if (FAILED(wasapi_.activateResult) || id != __uuidof(IAudioClient)) {
        *object = nullptr;
        return FAILED(wasapi_.activateResult) ? wasapi_.activateResult : E_NOINTERFACE;
    }
    *object = wasapi_.client.handOut();
    return S_OK;
}

FakeEnumerator::FakeEnumerator(FakeWasapi& wasapi)
    : FakeUnknown("enumerator", wasapi.releases), wasapi_(wasapi) {}

HRESULT FakeEnumerator::GetDefaultAudioEndpoint(EDataFlow flow, ERole role, IMMDevice** endpoint) {
    wasapi_.flow = flow;
    wasapi_.role = role;
    if (FAILED(wasapi_.endpointResult)) {
        *endpoint = nullptr;
        return wasapi_.endpointResult;
    }
    *endpoint = wasapi_.endpoint.handOut();
    return S_OK;
}

ComFunctions FakeWasapi::com() {
    ComFunctions functions;
    functions.initialize = [this](DWORD mode) {
        ++comJoins;
        concurrency = mode;
        return initializeResult;
    };
    // Writes to the same log the fakes were constructed with, so leaving COM can be placed in
    // order among the releases.
    functions.uninitialize = [this] {
        ++comLeaves;
        releases->push_back("COM");
    };
    functions.create_instance = [this](REFCLSID classId, DWORD context, REFIID id, void** object) {
        createdClass = classId;
        createContext = context;
        // Only the interface is checked. A wrong class shows up in createdClass and not as an
        // error.
        if (FAILED(createResult) || id != __uuidof(IMMDeviceEnumerator)) {
            *object = nullptr;
            return FAILED(createResult) ? createResult : E_NOINTERFACE;
        }
        *object = enumerator.handOut();
        return S_OK;
    };
    return functions;
}

bool FakeWasapi::allReleased() const {
    return enumerator.references() == 0 && endpoint.references() == 0 && client.references() == 0 &&
           captureClient.references() == 0;
}

}  // namespace loopcatch::testing
