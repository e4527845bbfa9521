#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "loopcatch/native/common/audio_capture.h"
#include "loopcatch/native/common/capture_device.h"

namespace loopcatch::testing {

// What the fake devices of one test do and what happened to them. Shared
// between the test and the capture threads, so every field is read and
// written under the lock (use the accessors).
class FakeDeviceScript : public std::enable_shared_from_this<FakeDeviceScript> {
public:
    // Open result of every device made from now on ("" = success).
    void setOpenFailure(std::string failure);
    // What the open of every device made from now on throws (none: it returns).
    void setOpenThrow(std::exception_ptr error);
    // Called by every drain; returns whether it delivered data. Default:
    // delivers nothing.
    void setDrain(std::function<bool(PacketSink&)> drain);

    int created() const;
    int opened() const;
    int stopped() const;
    int destroyed() const;
    std::vector<CaptureSource> sources() const;
    std::vector<CaptureSource> destroyedSources() const;
    // True when every device was destroyed on the thread that created it.
    bool destroyedOnCreatingThread() const;

    // A capture environment whose devices follow this script.
    CaptureEnvironment environment(std::shared_ptr<CaptureClock> clock);

private:
    friend class FakeCaptureDevice;

    mutable std::mutex mutex_;
    std::string openFailure_;
    std::exception_ptr openThrow_;
    std::function<bool(PacketSink&)> drain_;
    int created_ = 0;
    int opened_ = 0;
    int stopped_ = 0;
    int destroyed_ = 0;
    bool threadMismatch_ = false;
    std::vector<CaptureSource> sources_;
    std::vector<CaptureSource> destroyedSources_;
};

class FakeCaptureDevice final : public CaptureDevice {
public:
    FakeCaptureDevice(std::shared_ptr<FakeDeviceScript> script, CaptureSource source);
    ~FakeCaptureDevice() override;

    std::string Open() override;
    bool Drain(PacketSink& sink) override;
    void Stop() override;

private:
    std::shared_ptr<FakeDeviceScript> script_;
    CaptureSource source_;
    std::thread::id creatingThread_ = std::this_thread::get_id();
};

// Little-endian bytes of consecutive 16-bit samples first, first + 1, ...
std::vector<std::uint8_t> countingSamples(std::uint32_t first, std::size_t count);

}  // namespace loopcatch::testing
