#pragma once

#include <chrono>

#include <QCoroTask>

#include "core/async/stream.h"

namespace tandiq {

// What start-up and the account hooks need of the subsystems that come later
// (the mode holder, synchronisation, live assist, coaching, the profile-setup
// flag). Each is a small interface; the subsystem's own holder or service is
// adapted to it when it lands, and until then the idle versions below serve.

// The mode holder as start-up sees it: clearing the mode, and whether each of
// its states is practice (no mode counts as not practice).
class ModeControl {
public:
    virtual ~ModeControl() = default;
    virtual void clear() = 0;
    virtual bool isPractice() const = 0;
    // One value per state the holder emits, clearing included.
    virtual Stream<bool> practiceStates() = 0;
};

class SyncControl {
public:
    virtual ~SyncControl() = default;
    // Starts the timers; completes after the first run or `firstRunWait`,
    // whichever comes first (at once for zero).
    virtual QCoro::Task<> start(std::chrono::milliseconds firstRunWait) = 0;
    virtual QCoro::Task<> stop() = 0;
};

class LiveAssistControl {
public:
    virtual ~LiveAssistControl() = default;
    virtual QCoro::Task<> setPracticeMode(bool on) = 0;
    virtual QCoro::Task<> leaveAccount() = 0;
    virtual QCoro::Task<> restart() = 0;
};

class CoachingControl {
public:
    virtual ~CoachingControl() = default;
    virtual QCoro::Task<> hold(bool on) = 0;
    virtual QCoro::Task<> leaveAccount() = 0;
    virtual QCoro::Task<> restart() = 0;
};

class ProfileSetupControl {
public:
    virtual ~ProfileSetupControl() = default;
    // Reloads the flag from the open account's database.
    virtual QCoro::Task<> load() = 0;
};

// The least that lets start-up run before sync, live assist and coaching
// exist: controls with nothing to start, stop or reload.
class IdleSyncControl final : public SyncControl {
public:
    QCoro::Task<> start(std::chrono::milliseconds) override { co_return; }
    QCoro::Task<> stop() override { co_return; }
};

class IdleLiveAssistControl final : public LiveAssistControl {
public:
    QCoro::Task<> setPracticeMode(bool) override { co_return; }
    QCoro::Task<> leaveAccount() override { co_return; }
    QCoro::Task<> restart() override { co_return; }
};

class IdleCoachingControl final : public CoachingControl {
public:
    QCoro::Task<> hold(bool) override { co_return; }
    QCoro::Task<> leaveAccount() override { co_return; }
    QCoro::Task<> restart() override { co_return; }
};

}  // namespace tandiq
