#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/channel/method_channel.h"
#include "engine/host/event_loop_messenger.h"

namespace loopcatch::testing {

// The native side of the "loopcatch" channel, scripted by the test, behind the
// engine's real event-loop messenger: it records every call (method and
// source) and answers each with the next scripted reply for its method, or
// with null success when none is scripted.
class ScriptedPlugin {
public:
    using Reply = std::function<void(tandiq::channel::MethodResult&)>;

    explicit ScriptedPlugin(tandiq::host::EventLoopMessenger& messenger);

    void script(const std::string& method, Reply reply) { replies_[method].push_back(reply); }
    void scriptBytes(const std::vector<std::uint8_t>& bytes);
    void scriptError(const std::string& method, const std::string& code,
                     const std::string& message);

    // "method" or "method:source" for each call, in order.
    const std::vector<std::string>& calls() const { return calls_; }

private:
    tandiq::channel::MethodChannel channel_;
    std::map<std::string, std::deque<Reply>> replies_;
    std::vector<std::string> calls_;
};

}  // namespace loopcatch::testing
