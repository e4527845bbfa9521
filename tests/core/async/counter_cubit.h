#pragma once

#include <chrono>
#include <memory>

#include "core/async/clock.h"
#include "core/async/cubit.h"

namespace tandiq::test {

// A small state holder for the tests of Cubit and its QObject binding.
class CounterCubit : public Cubit<int> {
public:
    explicit CounterCubit(std::shared_ptr<Sleeper> sleeper = nullptr)
        : Cubit<int>(0), sleeper_(std::move(sleeper)) {}

    void increment() { emit(state() + 1); }
    void set(int value) { emit(value); }

    // Waits, then counts one up unless the holder was closed meanwhile.
    QCoro::Task<> incrementAfter(std::chrono::milliseconds delay) {
        const auto self = sharedFromThis<CounterCubit>();
        co_await self->sleeper_->sleep(delay);
        if (self->isClosed()) {
            co_return;
        }
        self->increment();
    }

private:
    std::shared_ptr<Sleeper> sleeper_;
};

}  // namespace tandiq::test
