#pragma once

#include <chrono>

#include <QCoroTask>

namespace tandiq {

// The time of day, injected wherever the application reads the time, so tests
// can set it.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
};

// Waiting, injected wherever the application waits, so tests never wait for
// real time.
class Sleeper {
public:
    virtual ~Sleeper() = default;
    // Finishes after `duration` (at once for zero or less).
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration) = 0;
};

class SystemClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::system_clock::now(); }
};

// Sleeps on a precise single-shot timer of the calling thread's event loop.
class TimerSleeper : public Sleeper {
public:
    QCoro::Task<> sleep(std::chrono::milliseconds duration) override;
};

}  // namespace tandiq
