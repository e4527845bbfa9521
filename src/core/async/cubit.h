#pragma once

#include <memory>
#include <utility>

#include <QCoroTask>

#include "core/async/stream.h"

#ifdef emit
#error "Qt's emit macro is defined: build with QT_NO_EMIT (tandiq_core sets it) and write Q_EMIT"
#endif

namespace tandiq {

// Holds one immutable state; emit() replaces it and publishes it to the
// state stream. Held by std::shared_ptr so that its coroutines can keep it
// alive (sharedFromThis<Derived>()); after every wait they check isClosed().
// Every emit publishes, also a state equal to the current one.
template <class S>
class Cubit : public std::enable_shared_from_this<Cubit<S>> {
public:
    using StateType = S;

    explicit Cubit(S initialState)
        : state_(std::move(initialState)), states_(StreamController<S>::broadcast()) {}
    virtual ~Cubit() = default;

    Cubit(const Cubit&) = delete;
    Cubit& operator=(const Cubit&) = delete;

    const S& state() const { return state_; }

    // The states emitted from now on (not the current one), delivered on the
    // event loop to every listener.
    Stream<S> stream() const { return states_.stream(); }

    bool isClosed() const { return closed_; }

    // Ends the state stream; afterwards emit() does nothing. Holders that
    // listen to others or run timers override this, stop those first and
    // then call Cubit<S>::close(). It does not wait for listeners.
    virtual QCoro::Task<> close() {
        closeStates();
        co_return;
    }

protected:
    void emit(S state) {
        if (closed_) {
            return;
        }
        state_ = std::move(state);
        states_.add(state_);
    }

    template <class Derived>
    std::shared_ptr<Derived> sharedFromThis() {
        return std::static_pointer_cast<Derived>(this->shared_from_this());
    }

    void closeStates() {
        if (closed_) {
            return;
        }
        closed_ = true;
        states_.close();
    }

private:
    S state_;
    StreamController<S> states_;
    bool closed_ = false;
};

}  // namespace tandiq
