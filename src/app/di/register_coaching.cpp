/*
 * Connects the coaching queue to start-up and to the live screen through the locator. The
 * feature's own registrations receive a live-activity source built over LiveAssistCubit, and
 * CoachingControl resolves to an adapter over the shared CoachingCubit. Commands pass from the
 * adapter straight to the cubit, while state flows the other way, from the cubit's stream through
 * reviewNoticeOf into ReviewNoticeCubit. That feed is set up by the adapter's constructor, so it
 * starts only when CoachingControl is first resolved.
 */
#include "app/di/register_coaching.h"

#include "app/di/live_assist_activity.h"
#include "app/startup/account_controls.h"
#include "features/coaching/presentation/coaching_cubit.h"
#include "features/coaching/presentation/register_coaching.h"
#include "features/live_assist/presentation/review_notice_cubit.h"

namespace tandiq {

namespace {

// What the live screen's one-line notice says of the queue's state.
ReviewNotice reviewNoticeOf(const CoachingState& state) {
    // The running stage and the finished review are mapped independently, so a notice can carry
    // both. With no stage and a finished review scored 7, reviewing is false and finishedScore is
    // 7; without a finished review, the two finished fields keep their defaults.
    ReviewNotice notice;
    notice.reviewing = state.stage.has_value();
    if (state.finished) {
        notice.finishedSessionId = state.finished->sessionId;
        notice.finishedScore = state.finished->score;
    }
    return notice;
}

// The coaching queue as start-up sees it; from its start it also feeds the
// live screen's review notice.
class CoachingQueueControl final : public CoachingControl {
public:
    CoachingQueueControl(std::shared_ptr<CoachingCubit> cubit,
                         const std::shared_ptr<ReviewNoticeCubit>& notice)
        : cubit_(std::move(cubit)) {
        // Shown before listening, so a review already under way or finished reaches the notice
        // without waiting for the next change.
        notice->show(reviewNoticeOf(cubit_->state()));
        noticeFeed_ = cubit_->stream().listen(
            [weakNotice = std::weak_ptr<ReviewNoticeCubit>(notice)](const CoachingState& state) {
                // The listener holds the notice weakly, so the subscription does not keep it
                // alive; once the notice is gone, later states are dropped.
                if (auto notice = weakNotice.lock()) {
                    notice->show(reviewNoticeOf(state));
                }
            });
    }

    QCoro::Task<> hold(bool on) override { return cubit_->hold(on); }
    QCoro::Task<> leaveAccount() override { return cubit_->leaveAccount(); }
    QCoro::Task<> restart() override { return cubit_->restart(); }

private:
    std::shared_ptr<CoachingCubit> cubit_;
    // Declared after cubit_, so it is destroyed before this object lets go of the cubit whose
    // stream it listens to.
    Subscription noticeFeed_;
};

}  // namespace

void registerCoaching(ServiceLocator& locator) {
    registerCoachingFeature(locator, CoachingLinks{
                                         .liveActivity =
                                             [](ServiceLocator& services) {
                                                 return std::make_shared<LiveAssistActivity>(
                                                     services.get<LiveAssistCubit>());
                                             },
                                     });
    locator.registerLazySingleton<CoachingControl>([](ServiceLocator& services) {
        return std::make_shared<CoachingQueueControl>(services.get<CoachingCubit>(),
                                                      services.get<ReviewNoticeCubit>());
    });
}

}  // namespace tandiq
