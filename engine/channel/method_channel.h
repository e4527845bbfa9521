#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/channel/binary_messenger.h"
#include "engine/channel/method_call.h"
#include "engine/channel/method_response.h"
#include "engine/channel/method_result.h"

namespace tandiq::channel {

// A named channel of method calls in the standard method encoding over a messenger. The
// channel object may be discarded once its handler is set: the handler stays with the
// messenger under the channel's name.
class MethodChannel {
public:
    using MethodCallHandler =
        std::function<void(const MethodCall& call, std::unique_ptr<MethodResult> result)>;
    using ResponseHandler = std::function<void(MethodResponse response)>;

    MethodChannel(BinaryMessenger& messenger, std::string name);

    const std::string& name() const { return name_; }

    // Sends a call; `onResponse` (optional) gets the handler's answer, not implemented when
    // nobody handles the channel, or an error with code kMalformedReplyErrorCode when the
    // reply cannot be decoded. Throws CodecError, before sending, for arguments that cannot
    // be encoded.
    void invokeMethod(const std::string& method, EncodableValue arguments = {},
                      ResponseHandler onResponse = nullptr) const;

    // Installs the handler of incoming calls, replacing any earlier one. A call that cannot be
    // decoded is answered with an error of code kMalformedCallErrorCode and never reaches the
    // handler; a result value that cannot be encoded is answered with an error of code
    // kUnencodableResultErrorCode.
    void setMethodCallHandler(MethodCallHandler handler) const;
    // Removes the handler: later calls are answered as not implemented.
    void clearMethodCallHandler() const;

private:
    BinaryMessenger& messenger_;
    std::string name_;
};

}  // namespace tandiq::channel
