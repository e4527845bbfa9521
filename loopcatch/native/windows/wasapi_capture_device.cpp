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
    captureClient_.reset();
    client_.reset();
    endpoint_.reset();
    enumerator_.reset();
    if (joinedApartment_) {
        com_.uninitialize();
    }
}

WAVEFORMATEX WasapiCaptureDevice::requestedFormat() {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * kBytesPerFrame;
    format.nBlockAlign = kBytesPerFrame;
    format.wBitsPerSample = 16;
    format.cbSize = 0;
    return format;
}

std::string WasapiCaptureDevice::open() {
    const bool microphone = source_ == CaptureSource::Microphone;

    HRESULT result = com_.initialize(COINIT_MULTITHREADED);
    if (FAILED(result)) {
        return stepFailure(steps::kJoinApartment, result);
    }
    joinedApartment_ = true;

    result = com_.createInstance(__uuidof(MMDeviceEnumerator), CLSCTX_ALL,
                                 __uuidof(IMMDeviceEnumerator), enumerator_.putVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kCreateEnumerator, result);
    }

    result = enumerator_->GetDefaultAudioEndpoint(
        microphone ? eCapture : eRender, microphone ? eCommunications : eConsole, endpoint_.put());
    if (FAILED(result)) {
        return stepFailure(steps::kDefaultEndpoint, result);
    }

    result = endpoint_->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, client_.putVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kActivateClient, result);
    }

    const WAVEFORMATEX format = requestedFormat();
    result = client_->Initialize(AUDCLNT_SHAREMODE_SHARED,
                                 microphone ? kMicrophoneStreamFlags : kSystemStreamFlags,
                                 kBufferDuration, 0, &format, nullptr);
    if (FAILED(result)) {
        return stepFailure(steps::kInitializeClient, result);
    }

    result = client_->GetService(__uuidof(IAudioCaptureClient), captureClient_.putVoid());
    if (FAILED(result)) {
        return stepFailure(steps::kCaptureService, result);
    }

    result = client_->Start();
    if (FAILED(result)) {
        return stepFailure(steps::kStartClient, result);
    }
    return {};
}

bool WasapiCaptureDevice::drain(PacketSink& sink) {
    UINT32 packetFrames = 0;
    if (FAILED(captureClient_->GetNextPacketSize(&packetFrames))) {
        return false;
    }
    bool delivered = false;
    while (packetFrames != 0) {
        BYTE* data = nullptr;
        UINT32 frames = 0;
        DWORD flags = 0;
        if (FAILED(captureClient_->GetBuffer(&data, &frames, &flags, nullptr, nullptr))) {
            break;
        }
        if ((flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0) {
            sink.appendSilentPacket(frames);
        } else {
            sink.appendPacket(std::span<const std::uint8_t>(data, frames * kBytesPerFrame));
        }
        captureClient_->ReleaseBuffer(frames);
        delivered = true;
        if (FAILED(captureClient_->GetNextPacketSize(&packetFrames))) {
            break;
        }
    }
    return delivered;
}

void WasapiCaptureDevice::stop() {
    client_->Stop();
}

}  // namespace loopcatch
