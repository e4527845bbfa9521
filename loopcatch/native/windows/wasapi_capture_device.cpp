/*
 * Captures the microphone or the system's own output through a WASAPI client. Open() goes from
 * enumerator to endpoint to client to capture service, each step using the object from the one
 * before, and returns the text of the first failure or an empty string. Drain() then polls for
 * waiting packets and hands them to the sink. Drain() and Stop() use the interfaces without a
 * check, so they need an Open() that succeeded.
 */
#include "loopcatch/native/windows/wasapi_capture_device.h"

#include <cstdint>
#include <span>

#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"
#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {

namespace {

std::string stepFailure(std::string_view step, HRESULT result) {
    return failureText(step, static_cast<ResultCode>(result));
}

}  // namespace

WasapiCaptureDevice::WasapiCaptureDevice(CaptureSource source, ComFunctions com)
    : source_(source), com_(std::move(com)) {}

WasapiCaptureDevice::~WasapiCaptureDevice() {
    // Members are destroyed only after this body, when the apartment would already have been left,
    // so the interfaces are released here by hand, the newest first. COM counts joins per thread,
    // so the object has to be destroyed on the thread that called Open().
    capture_client_.Reset();
    client_.Reset();
    endpoint_.Reset();
    enumerator_.Reset();
    if (joined_apartment_) {
        com_.uninitialize();
    }
}

WAVEFORMATEX WasapiCaptureDevice::requestedFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    // The derived fields must agree with the others: one 16-bit channel makes 2 bytes a frame, and
    // 16,000 frames a second make 32,000 bytes.
    format.nAvgBytesPerSec = kSampleRate * kBytesPerFrame;
    format.nBlockAlign = kBytesPerFrame;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

std::string WasapiCaptureDevice::Open() {
    const bool microphone = source_ == CaptureSource::Microphone;

    HRESULT result = com_.initialize(COINIT_MULTITHREADED);
    if (FAILED(result)) {
        return stepFailure(steps::kJoinApartment, result);
    }
    // S_FALSE, for a thread that had already joined, is a success too and needs its own
    // uninitialize. After a failure the flag stays false and the destructor leaves COM alone.
    joined_apartment_ = true;

    result = com_.create_instance(__uuidof(MMDeviceEnumerator), CLSCTX_ALL,
                                  __uuidof(IMMDeviceEnumerator), enumerator_.PutVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kCreateEnumerator, result);
    }

    // Loopback records from a render endpoint, hence eRender for the system source.
    result = enumerator_->GetDefaultAudioEndpoint(
        microphone ? eCapture : eRender, microphone ? eCommunications : eConsole, endpoint_.Put());
    if (FAILED(result)) {
        return stepFailure(steps::kDefaultEndpoint, result);
    }

    result = endpoint_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client_.PutVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kActivateClient, result);
    }

    const WAVEFORMATEX format = requestedFormat();
    // The 0 is the device period, which shared mode requires to be zero.
    result = client_->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                 microphone ? kMicrophoneStreamFlags : kSystemStreamFlags,
                                 kBufferDuration, 0, &format, nullptr);
    if (FAILED(result)) {
        return stepFailure(steps::kInitializeClient, result);
    }

    result = client_->GetService(__uuidof(IAudioCaptureClient), capture_client_.PutVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kCaptureService, result);
    }

    result = client_->Start();
    if (FAILED(result)) {
        return stepFailure(steps::kStartClient, result);
    }
    return {};
}

bool WasapiCaptureDevice::Drain(PacketSink& sink) {
    UINT32 packetFrames = 0;
    if (FAILED(capture_client_->GetNextPacketSize(&packetFrames))) {
        return false;
    }
    // True once one packet has reached the sink, even if a later call fails; a failure before that
    // looks the same as an empty queue.
    bool delivered = false;
    while (packetFrames != 0) {
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        if (FAILED(capture_client_->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) {
            break;
        }
        // The bytes of a packet flagged silent are not meaningful, so only its length is passed on
        // and the timeline keeps its gap.
        if ((flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0) {
            sink.AppendSilentPacket(frames);
        } else {
            sink.AppendPacket(std::span<const std::uint8_t>(data, frames * kBytesPerFrame));
        }
        // The data is valid only until this release, so the sink must be finished with the span
        // when AppendPacket() returns. The next packet cannot be fetched before it.
        capture_client_->ReleaseBuffer(frames);
        delivered = true;
        if (FAILED(capture_client_->GetNextPacketSize(&packetFrames))) {
            break;
        }
    }
    return delivered;
}

void WasapiCaptureDevice::Stop() {
    client_->Stop();
}

}  // namespace loopcatch
