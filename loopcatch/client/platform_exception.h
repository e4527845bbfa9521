#pragma once

#include <stdexcept>
#include <string>

namespace loopcatch {

// An error reply of a channel call: the native side's code and message.
class PlatformException : public std::runtime_error {
public:
    PlatformException(std::string code, std::string message)
        : std::runtime_error("PlatformException(" + code + ", " + message + ")"),
          code_(std::move(code)),
          message_(std::move(message)) {}

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }

private:
    std::string code_;
    std::string message_;
};

// Nobody answers the channel, or the native side does not know the method
// (e.g. the plug-in library is missing).
class MissingPluginException : public std::runtime_error {
public:
    explicit MissingPluginException(const std::string& method, const std::string& channel)
        : std::runtime_error("MissingPluginException(No implementation found for method " + method +
                             " on channel " + channel + ")") {}
};

}  // namespace loopcatch
