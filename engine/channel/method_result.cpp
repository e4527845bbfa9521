/*
 * Funnels every answer, including the destructor's fallback, through one method whose flag lets
 * just the first reach the sink.
 */
#include "engine/channel/method_result.h"

#include <utility>

namespace tandiq::channel {

MethodResult::MethodResult(Sink sink) : sink_(std::move(sink)) {}

MethodResult::~MethodResult() {
    if (!answered_) {
        answer(MethodNotImplemented{});
    }
}

void MethodResult::success(EncodableValue value) {
    answer(MethodSuccess{std::move(value)});
}

void MethodResult::error(std::string code, std::string message, EncodableValue details) {
    answer(MethodError{std::move(code), std::move(message), std::move(details)});
}

void MethodResult::notImplemented() {
    answer(MethodNotImplemented{});
}

void MethodResult::answer(MethodResponse response) {
    if (answered_) {
        return;
    }
    // Set before the sink runs, so an answer given from inside the sink is ignored and not sent
    // twice.
    answered_ = true;
    if (sink_) {
        sink_(std::move(response));
    }
}

}  // namespace tandiq::channel
