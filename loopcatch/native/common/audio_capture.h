#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopcatch/native/common/capture_clock.h"
#include "loopcatch/native/common/capture_device.h"

namespace loopcatch {

// Starts a thread running the given body; throws std::system_error when the
// system refuses (as std::thread does).
using ThreadLauncher = std::function<std::thread(std::function<void()>)>;

// What a capture needs from its platform; tests pass fakes.
struct CaptureEnvironment {
    CaptureDeviceFactory create_device;
    std::shared_ptr<CaptureClock> clock = std::make_shared<SteadyCaptureClock>();
    ThreadLauncher launch_thread = [](std::function<void()> body) {
        return std::thread(std::move(body));
    };
};

// One audio source: a capture thread that polls its device every 10 ms and
// appends PCM chunk bytes to a buffer holding the newest ten seconds, which
// the platform thread takes with Read.
//
// Start, Stop and Read are called on the platform thread only.
class AudioCapture {
public:
    AudioCapture(CaptureSource source, CaptureEnvironment environment);
    ~AudioCapture();

    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Empty text on success (also when already running), else the failure
    // text of the first step that failed. Blocks until the capture thread has
    // opened its device.
    std::string Start();
    // Ends and joins the capture thread and discards the buffered audio.
    void Stop();
    // Everything buffered since the previous read, oldest first; possibly empty.
    std::vector<std::uint8_t> Read();

    bool IsMic() const { return is_mic_; }

    static constexpr std::chrono::milliseconds kPollingPeriod{10};

private:
    class BufferSink;

    static void Run(AudioCapture* capture, std::promise<std::string> initialised);
    static void Poll(AudioCapture& capture, CaptureDevice& device);
    void appendZeros(std::size_t count);

    const bool is_mic_;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::uint8_t> buffer_;
    const CaptureEnvironment environment_;
};

}  // namespace loopcatch
