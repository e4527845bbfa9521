#pragma once

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

#include "core/async/shared_completion.h"
#include "core/database/session/table_update.h"

namespace tandiq {

// The reply to one job: written on the worker, then handed to the event loop
// through the connection's mailbox, which resumes whoever awaits it. Waiting and
// resuming happen on the event loop's thread only.
class ReplyBase {
public:
    virtual ~ReplyBase() = default;

    // On the event loop, once the result is stored: resumes the waiters.
    void complete() { delivered_.complete(); }

    // Completes once the reply has been delivered on the event loop.
    QCoro::Task<> wait() const { return delivered_.wait(); }

    void setError(std::exception_ptr error) { error_ = std::move(error); }
    std::exception_ptr error() const { return error_; }
    TableUpdates& updates() { return updates_; }

private:
    SharedCompletion delivered_;
    std::exception_ptr error_;
    TableUpdates updates_;
};

template <class R>
class WorkerReply final : public ReplyBase {
public:
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;

    void setValue(Stored value) { value_ = std::move(value); }

    // The job's result, or its error rethrown.
    R take() {
        if (error()) {
            std::rethrow_exception(error());
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*value_);
        }
    }

private:
    std::optional<Stored> value_;
};

}  // namespace tandiq
