#pragma once

#include <QCoroTask>

#include "core/async/escaped_exception.h"

namespace tandiq {

// Lets a started task run on without anyone awaiting it; an exception it ends
// with goes to reportEscapedException instead of vanishing.
// Pass tasks of coroutines that take their inputs by value: a capturing
// coroutine lambda dies with its closure at the end of the full expression.
template <class T>
void detach(QCoro::Task<T> task) {
    [](QCoro::Task<T> running) -> QCoro::Task<> {
        try {
            co_await std::move(running);
        } catch (...) {
            reportEscapedException(std::current_exception());
        }
    }(std::move(task));
}

}  // namespace tandiq
