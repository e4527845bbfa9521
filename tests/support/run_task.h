#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>

namespace tandiq::test {

// Thrown by runTask when the task did not finish in time.
class RunTaskTimeout : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

template <class T>
struct RunState {
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool finished = false;
    QEventLoop* loop = nullptr;
};

template <class T>
QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<RunState<T>> state) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
        } else {
            state->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        state->error = std::current_exception();
    }
    state->finished = true;
    if (state->loop != nullptr) {
        state->loop->quit();
    }
}

}  // namespace detail

// Runs `task` to its end on a nested event loop and returns its value or
// rethrows its exception. A task still running after `timeout` fails the
// test (and throws RunTaskTimeout), where QCoro::waitFor would hang on a
// task that throws. Needs a QCoreApplication (tandiq_test_main makes one).
template <class T>
T runTask(QCoro::Task<T> task, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (QCoreApplication::instance() == nullptr) {
        throw std::logic_error("runTask needs a QCoreApplication: link tandiq_test_main");
    }
    auto state = std::make_shared<detail::RunState<T>>();
    detail::drive(std::move(task), state);
    if (!state->finished) {
        QEventLoop loop;
        state->loop = &loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(timeout);
        loop.exec();
        state->loop = nullptr;
    }
    if (!state->finished) {
        const std::string message =
            "runTask: the task did not finish within " + std::to_string(timeout.count()) + " ms";
        ADD_FAILURE() << message;
        throw RunTaskTimeout(message);
    }
    if (state->error) {
        std::rethrow_exception(state->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*state->value);
    }
}

}  // namespace tandiq::test
