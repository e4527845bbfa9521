#pragma once

#include <QCoroTask>

namespace tandiq {

// Told when listening starts and stops; asked when the application returns
// to the foreground whether listening was interrupted and must be resumed.
class ListeningGuard {
public:
    virtual ~ListeningGuard() = default;
    virtual QCoro::Task<> sessionStarted() = 0;
    virtual QCoro::Task<> sessionStopped() = 0;
    virtual QCoro::Task<bool> appResumed() = 0;
};

}  // namespace tandiq
