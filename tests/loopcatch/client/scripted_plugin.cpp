/*
 * Plays the plug-in's side of the "loopcatch" channel. The script methods append replies to a
 * queue per method name, and the channel's handler logs each call and then takes the front reply.
 * Replies to one method are therefore used in the order scripted, and other methods do not disturb
 * them.
 */
#include "scripted_plugin.h"

namespace loopcatch::testing {

using tandiq::channel::EncodableMap;
using tandiq::channel::EncodableValue;
using tandiq::channel::MethodCall;
using tandiq::channel::MethodResult;

ScriptedPlugin::ScriptedPlugin(tandiq::host::EventLoopMessenger& messenger)
    : channel_(messenger, "loopcatch") {
    channel_.setMethodCallHandler(
        [this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            std::string entry = call.methodName();
            if (const auto* map = std::get_if<EncodableMap>(&call.arguments())) {
                // Only string values are added, without their keys: a "start" call with the source
                // "mic" is logged as "start:mic".
                for (const auto& [key, value] : *map) {
                    if (const auto* text = std::get_if<std::string>(&value)) {
                        entry += ":" + *text;
                    }
                }
            }
            calls_.push_back(entry);
            auto& queue = replies_[call.methodName()];
            if (queue.empty()) {
                result->success(EncodableValue());
                return;
            }
            // Copied and removed before it runs, so a reply that scripts further replies cannot
            // disturb itself.
            const Reply reply = queue.front();
            queue.pop_front();
            reply(*result);
        });
}

void ScriptedPlugin::scriptBytes(const std::vector<std::uint8_t>& bytes) {
    // The bytes are captured by value because the reply runs after the caller's vector may be
    // gone.
    script("read", [bytes](MethodResult& result) { result.success(EncodableValue(bytes)); });
}

void ScriptedPlugin::scriptError(const std::string& method, const std::string& code,
                                 const std::string& message) {
    script(method, [code, message](MethodResult& result) { result.error(code, message); });
}

}  // namespace loopcatch::testing
