/*
 * Takes the sound server that the environment already names, or runs a script to start one in a
 * folder named after the process id and points PULSE_SERVER at its socket. A non-empty folder_
 * marks a server started here, and only then does the destructor run the script's stop command.
 */
#include "private_pulseaudio.h"

#include <unistd.h>

#include <cstdlib>

namespace loopcatch::bench {

PrivatePulseAudio::PrivatePulseAudio() {
    if (const char* server = std::getenv("PULSE_SERVER"); server != nullptr && *server != 0) {
        if (const char* fifo = std::getenv("TANDIQ_TEST_MIC_FIFO")) {
            fifo_ = fifo;
        }
        return;
    }
    folder_ = "/tmp/tandiq-pa-bench-" + std::to_string(getpid());
    // Both parts of the command are ours: the script's path and a pid.
    const std::string start = std::string(LOOPCATCH_PULSEAUDIO_SCRIPT) + " start " + folder_;
    if (std::system(start.c_str()) != 0) {
        failure_ = "could not start a private PulseAudio: " + start;
        // With folder_ empty, the destructor sends no stop for a failed start.
        folder_.clear();
        return;
    }
    setenv("PULSE_SERVER", ("unix:" + folder_ + "/pulse/native").c_str(), 1);
    fifo_ = folder_ + "/mic.fifo";
}

PrivatePulseAudio::~PrivatePulseAudio() {
    if (!folder_.empty()) {
        const std::string stop = std::string(LOOPCATCH_PULSEAUDIO_SCRIPT) + " stop " + folder_;
        std::system(stop.c_str());
    }
}

}  // namespace loopcatch::bench
