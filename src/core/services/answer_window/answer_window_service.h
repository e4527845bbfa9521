#pragma once

#include <QCoroTask>

namespace tandiq {

// The main window as live assist's compact answer window.
class AnswerWindowService {
public:
    virtual ~AnswerWindowService() = default;
    // true: remembers the size (unless one is remembered already), puts the
    // window always on top and makes it 440 x 420 logical pixels; false:
    // takes it off the top and gives back the remembered size, then forgets
    // it. The position is never changed. Window errors reach the caller.
    virtual QCoro::Task<> setCompact(bool compact) = 0;
    // Hides a visible window; shows a hidden or minimised one (restored) without
    // taking the focus from the program in front.
    virtual QCoro::Task<> toggleVisible() = 0;
};

}  // namespace tandiq
