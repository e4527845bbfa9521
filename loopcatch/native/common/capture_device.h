#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace loopcatch {

enum class CaptureSource {
    System,      // loopback of the default playback device
    Microphone,  // the default (communications) microphone
};

// Where a device puts the packets it drains.
class PacketSink {
public:
    // A packet of PCM chunk bytes (a whole number of frames).
    virtual void AppendPacket(std::span<const std::uint8_t> bytes) = 0;
    // A packet the device marks as silent: its frames are written as zeros.
    virtual void AppendSilentPacket(std::size_t frames) = 0;

protected:
    ~PacketSink() = default;
};

// One platform capture stream, created, used and destroyed on its capture
// thread. The destructor releases whatever was obtained, also after a failed
// open.
class CaptureDevice {
public:
    virtual ~CaptureDevice() = default;
    // Opens and starts the stream in 16 kHz mono 16-bit. Returns empty text, or
    // the failure text ("<step> failed (0x...)") of the first step that failed.
    virtual std::string Open() = 0;
    // Hands every packet available now to the sink; returns whether any was
    // delivered. Errors only end the draining.
    virtual bool Drain(PacketSink& sink) = 0;
    // Stops the stream after a successful open; errors are ignored.
    virtual void Stop() = 0;
};

using CaptureDeviceFactory = std::function<std::unique_ptr<CaptureDevice>(CaptureSource)>;

}  // namespace loopcatch
