#pragma once

#include <functional>
#include <string>

#include "engine/channel/encodable_value.h"
#include "engine/channel/method_response.h"

namespace tandiq::channel {

// The answer slot of one incoming method call. It is answered exactly once: the first of
// success, error or notImplemented counts and later answers are ignored. A result destroyed
// without an answer answers not implemented, so the caller is never left waiting.
class MethodResult {
public:
    using Sink = std::function<void(MethodResponse response)>;

    explicit MethodResult(Sink sink);
    ~MethodResult();
    MethodResult(const MethodResult&) = delete;
    MethodResult& operator=(const MethodResult&) = delete;

    void success(EncodableValue value = {});
    void error(std::string code, std::string message = {}, EncodableValue details = {});
    void notImplemented();

    bool answered() const { return answered_; }

private:
    void answer(MethodResponse response);

    Sink sink_;
    bool answered_ = false;
};

}  // namespace tandiq::channel
