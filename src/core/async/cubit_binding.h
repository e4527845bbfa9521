#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "core/async/cubit.h"
#include "core/async/detach.h"

namespace tandiq {

// What a QObject adapter holds to show a Cubit to QML: the cubit, and a
// listener that calls onState for each new state until the binding goes.
// The adapter's property getters read binding.state(); onState emits its
// NOTIFY signal (see tests/core/async/cubit_binding_test.cpp for the shape).
template <class C>
class CubitBinding {
public:
    using State = typename C::StateType;

    CubitBinding(std::shared_ptr<C> cubit, std::function<void(const State&)> onState)
        : cubit_(std::move(cubit)), subscription_(cubit_->stream().listen(std::move(onState))) {}

    ~CubitBinding() { detach(subscription_.cancel()); }

    CubitBinding(const CubitBinding&) = delete;
    CubitBinding& operator=(const CubitBinding&) = delete;

    const State& state() const { return cubit_->state(); }
    C& cubit() const { return *cubit_; }
    const std::shared_ptr<C>& cubitPtr() const { return cubit_; }

private:
    std::shared_ptr<C> cubit_;
    Subscription subscription_;
};

}  // namespace tandiq
