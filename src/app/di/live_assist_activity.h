/*
 * Adapts the live-assist holder to the interface that coaching watches, keeping no status of its
 * own that could fall out of step.
 */
#pragma once

#include <memory>

#include "features/coaching/domain/live_activity.h"
#include "features/live_assist/presentation/live_assist_cubit.h"

namespace tandiq {

// The live holder's status as the coaching queue watches it.
class LiveAssistActivity final : public LiveActivity {
public:
    explicit LiveAssistActivity(std::shared_ptr<LiveAssistCubit> holder)
        : holder_(std::move(holder)) {}

    LiveStatus status() const override { return holder_->state().status; }
    Stream<LiveStatus> statuses() override {
        return holder_->stream().map([](const LiveAssistState& state) { return state.status; });
    }

private:
    // Shared ownership keeps the holder alive; it must not be null, as both methods dereference it
    // unchecked.
    std::shared_ptr<LiveAssistCubit> holder_;
};

}  // namespace tandiq
