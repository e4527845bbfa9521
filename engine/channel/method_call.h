#pragma once

#include <string>
#include <utility>

#include "engine/channel/encodable_value.h"

namespace tandiq::channel {

// A method name and its arguments; null arguments stand for none.
class MethodCall {
public:
    explicit MethodCall(std::string methodName, EncodableValue arguments = {})
        : methodName_(std::move(methodName)), arguments_(std::move(arguments)) {}

    const std::string& methodName() const { return methodName_; }
    const EncodableValue& arguments() const { return arguments_; }

    friend bool operator==(const MethodCall&, const MethodCall&) = default;

private:
    std::string methodName_;
    EncodableValue arguments_;
};

}  // namespace tandiq::channel
