#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "core/async/cubit.h"
#include "features/practice/domain/usecases/start_practice_session.h"
#include "features/practice/presentation/session_lengths.h"

namespace tandiq {

// What the holders that start a practice session share: the chosen length and
// the start itself. `State` has `minutes`, `starting`, `error`, canStart()
// and copyWith(State::Changes).
template <class State>
class SessionStartingCubit : public Cubit<State> {
public:
    // Only the offered session lengths are taken.
    void setMinutes(int minutes) {
        if (isSessionLength(minutes)) {
            this->emit(this->state().copyWith({.minutes = minutes}));
        }
    }

protected:
    SessionStartingCubit(State initial, std::shared_ptr<StartPracticeSession> startSession)
        : Cubit<State>(std::move(initial)), startSession_(std::move(startSession)) {}

    // Starts a session of the chosen length on `focus`; the new session's id,
    // or none when nothing was started (a failure becomes the state's error).
    // The caller keeps the holder alive.
    QCoro::Task<std::optional<qint64>> startSession(QStringList focus) {
        if (!this->state().canStart()) {
            co_return std::nullopt;
        }
        this->emit(this->state().copyWith({.starting = true}));
        StartPracticeParams params{this->state().minutes, std::move(focus)};
        const Result<PracticeSession> session = co_await startSession_->call(std::move(params));
        if (this->isClosed()) {
            co_return std::nullopt;
        }
        if (session.isFailure()) {
            this->emit(
                this->state().copyWith({.starting = false, .error = session.failure().message()}));
            co_return std::nullopt;
        }
        this->emit(this->state().copyWith({.starting = false}));
        co_return session.value().id;
    }

private:
    std::shared_ptr<StartPracticeSession> startSession_;
};

}  // namespace tandiq
