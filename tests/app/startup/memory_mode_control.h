#pragma once

#include "app/startup/account_controls.h"
#include "core/async/stream.h"

namespace tandiq::test {

// A mode holder in memory, so start-up runs without the screens' holder.
class MemoryModeControl final : public ModeControl {
public:
    void clear() override {
        practice_ = false;
        states_.add(false);
    }
    bool isPractice() const override { return practice_; }
    Stream<bool> practiceStates() override { return states_.stream(); }
    void setPractice(bool practice) {
        practice_ = practice;
        states_.add(practice);
    }

private:
    bool practice_ = false;
    StreamController<bool> states_ = StreamController<bool>::broadcast();
};

}  // namespace tandiq::test
