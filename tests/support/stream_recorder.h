#pragma once

#include <exception>
#include <string>
#include <vector>

#include "core/async/detach.h"
#include "core/async/stream.h"
#include "support/reported_exceptions.h"

namespace tandiq::test {

// Listens to a stream and keeps what arrives, for assertions. Going away, it
// cancels its subscription, so nothing still queued reaches it afterwards.
template <class T>
class StreamRecorder {
public:
    StreamRecorder() = default;
    StreamRecorder(const StreamRecorder&) = delete;
    StreamRecorder& operator=(const StreamRecorder&) = delete;
    ~StreamRecorder() { detach(subscription.cancel()); }

    Subscription listenTo(const Stream<T>& stream, bool cancelOnError = false) {
        subscription =
            stream.listen([this](const T& value) { values.push_back(value); },
                          [this](std::exception_ptr error) { errors.push_back(whatOf(error)); },
                          [this] { ++doneCount; }, cancelOnError);
        return subscription;
    }

    std::vector<T> values;
    std::vector<std::string> errors;
    int doneCount = 0;
    Subscription subscription;
};

}  // namespace tandiq::test
