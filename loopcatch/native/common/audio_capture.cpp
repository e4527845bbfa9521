#include "loopcatch/native/common/audio_capture.h"

#include <iostream>
#include <system_error>
#include <utility>

#include "loopcatch/native/common/capture_buffer.h"
#include "loopcatch/native/common/capture_steps.h"
#include "loopcatch/native/common/failure_text.h"
#include "loopcatch/native/common/gap_filler.h"
#include "loopcatch/native/common/pcm_format.h"

namespace loopcatch {

namespace {

ResultCode threadCreationFailure(const std::system_error& error) {
    return error.code() == std::errc::resource_unavailable_try_again ||
                   error.code() == std::errc::not_enough_memory
               ? kOutOfMemory
               : kGenericFailure;
}

// A device error with no call left to carry it: the capture thread's last
// word goes to the error output, as the channel layer reports its own.
void reportUnheard(std::string_view step, const std::exception_ptr& error) {
    std::cerr << "loopcatch: " << failureText(step, error) << std::endl;
}

}  // namespace

// Appends the device's packets under the buffer's lock, one packet at a time,
// so a reader never waits for more than one append.
class AudioCapture::BufferSink final : public PacketSink {
public:
    explicit BufferSink(AudioCapture& capture) : capture_(capture) {}

    void AppendPacket(std::span<const std::uint8_t> bytes) override {
        const std::lock_guard lock(capture_.mutex_);
        appendCapped(capture_.buffer_, bytes);
    }

    void AppendSilentPacket(std::size_t frames) override {
        capture_.appendZeros(frames * kBytesPerFrame);
    }

private:
    AudioCapture& capture_;
};

AudioCapture::AudioCapture(CaptureSource source, CaptureEnvironment environment)
    : is_mic_(source == CaptureSource::Microphone), environment_(std::move(environment)) {}

AudioCapture::~AudioCapture() {
    Stop();
    buffer_.clear();
    buffer_.shrink_to_fit();
}

std::string AudioCapture::Start() {
    if (running_.load()) {
        return {};
    }
    // Shared, because a thread body is copyable and a promise is not.
    auto initialised = std::make_shared<std::promise<std::string>>();
    std::future<std::string> result = initialised->get_future();
    running_.exchange(true);
    try {
        thread_ =
            environment_.launch_thread([this, initialised] { Run(this, std::move(*initialised)); });
    } catch (const std::system_error& error) {
        // The system refused a thread: report it like a failed step; the
        // source stays stopped and the next Start tries again.
        running_.exchange(false);
        return failureText(steps::kCreateThread, threadCreationFailure(error));
    }
    std::string failure = result.get();
    if (!failure.empty()) {
        Stop();
    }
    return failure;
}

void AudioCapture::Stop() {
    running_.exchange(false);
    if (thread_.joinable()) {
        thread_.join();
        thread_ = std::thread();
    }
    const std::lock_guard lock(mutex_);
    buffer_.clear();
}

std::vector<std::uint8_t> AudioCapture::Read() {
    std::vector<std::uint8_t> bytes;
    {
        const std::lock_guard lock(mutex_);
        bytes.swap(buffer_);
    }
    return bytes;
}

void AudioCapture::appendZeros(std::size_t count) {
    const std::lock_guard lock(mutex_);
    appendZerosCapped(buffer_, count);
}

void AudioCapture::Run(AudioCapture* capture, std::promise<std::string> initialised) {
    const CaptureSource source =
        capture->is_mic_ ? CaptureSource::Microphone : CaptureSource::System;
    // The device lives and dies on this thread: COM objects of the
    // multithreaded apartment and the sound server connection belong here.
    // Nothing may escape this thread's body (that would end the process): a
    // throw while making or opening the device is the start's failure.
    std::unique_ptr<CaptureDevice> device;
    std::string failure;
    std::string_view step = steps::kCreateDevice;
    try {
        device = capture->environment_.create_device(source);
        step = steps::kOpenDevice;
        failure = device->Open();
    } catch (...) {
        failure = failureText(step, std::current_exception());
    }
    const bool opened = failure.empty();
    initialised.set_value(std::move(failure));
    if (!opened) {
        return;
    }
    try {
        Poll(*capture, *device);
    } catch (...) {
        // A device that throws while draining ends this capture early: reads
        // find nothing more, and the next Stop and Start begin afresh.
        reportUnheard(steps::kDrainDevice, std::current_exception());
    }
    try {
        device->Stop();
    } catch (...) {
        reportUnheard(steps::kStopDevice, std::current_exception());
    }
}

void AudioCapture::Poll(AudioCapture& capture, CaptureDevice& device) {
    CaptureClock& clock = *capture.environment_.clock;
    BufferSink sink(capture);
    GapFiller gaps(clock.Now());
    while (capture.running_.load()) {
        clock.SleepFor(kPollingPeriod);
        const bool delivered = device.Drain(sink);
        const std::size_t zeros = gaps.SilenceAfterCycle(delivered, clock.Now());
        if (zeros > 0) {
            capture.appendZeros(zeros);
        }
    }
}

}  // namespace loopcatch
