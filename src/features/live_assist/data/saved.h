#pragma once

#include <QCoroTask>
#include <optional>

namespace tandiq {

// Runs a database or file step whose failure must not stop a listening
// period: its value, or none when it failed. Nothing is reported.
template <class T>
QCoro::Task<std::optional<T>> saved(QCoro::Task<T> step) {
    try {
        T value = co_await std::move(step);
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        co_return std::nullopt;
    }
}

// The same for a step whose value is not needed: whether it succeeded.
template <class T>
QCoro::Task<bool> savedStep(QCoro::Task<T> step) {
    try {
        co_await std::move(step);
        co_return true;
    } catch (...) {
        co_return false;
    }
}

}  // namespace tandiq
