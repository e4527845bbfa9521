/*
 * The returned function and its copies hold one shared state, whose flag lets the first answer
 * through to the target and whose destructor sends the empty reply if none came.
 */
#include "engine/channel/reply_once.h"

#include <atomic>
#include <memory>
#include <utility>

namespace tandiq::channel {

namespace {

class ReplyOnceState {
public:
    explicit ReplyOnceState(BinaryReply target) : target_(std::move(target)) {}
    ReplyOnceState(const ReplyOnceState&) = delete;
    ReplyOnceState& operator=(const ReplyOnceState&) = delete;

    ~ReplyOnceState() { answer({}); }

    void answer(std::vector<std::uint8_t> reply) {
        // exchange returns the previous value, so of several racing threads exactly one sees false
        // and goes on.
        if (answered_.exchange(true)) {
            return;
        }
        if (target_) {
            target_(std::move(reply));
        }
    }

private:
    BinaryReply target_;
    std::atomic<bool> answered_{false};
};

}  // namespace

BinaryReply makeReplyOnce(BinaryReply target) {
    auto state = std::make_shared<ReplyOnceState>(std::move(target));
    return [state](std::vector<std::uint8_t> reply) { state->answer(std::move(reply)); };
}

}  // namespace tandiq::channel
