#pragma once

#include <string>

namespace loopcatch::bench {

// The sound server the capture benchmark runs against: the one PULSE_SERVER
// names, or else a private one (scripts/services/pulseaudio.sh) that lives as
// long as this object.
class PrivatePulseAudio {
public:
    PrivatePulseAudio();
    ~PrivatePulseAudio();
    PrivatePulseAudio(const PrivatePulseAudio&) = delete;
    PrivatePulseAudio& operator=(const PrivatePulseAudio&) = delete;

    // Empty when a server is there to use, else why not.
    const std::string& failure() const { return failure_; }
    // The FIFO that feeds the microphone; empty for a server we did not start.
    const std::string& microphoneFifo() const { return fifo_; }

private:
    std::string folder_;
    std::string fifo_;
    std::string failure_;
};

}  // namespace loopcatch::bench
