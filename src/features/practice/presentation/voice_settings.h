#pragma once

namespace tandiq {

// The read-aloud switch of practice sessions: one per run of the program, so
// a session starts as the last one was left; it is stored nowhere.
struct VoiceSettings {
    bool muted = false;
};

}  // namespace tandiq
