#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "loaded_plugin.h"

namespace loopcatch::testing {

// A test of the real plug-in library: load it in SetUp with loadPlugin, and
// talk to it through `client` and the helpers below. The library is unloaded
// after each test.
class LoadedPluginTest : public ::testing::Test {
protected:
    // Fails the test when the library does not load and register.
    void loadPlugin(const std::string& libraryPath);
    void TearDown() override;

    // What a "read" of `source` returns; a reply that is not a byte list of
    // whole samples fails the test.
    std::vector<std::uint8_t> read(const std::string& source);
    // Reads `source` over and over, adding each chunk to `captured`, until
    // `enough(captured)` holds or `timeout` passes. False on time-out.
    bool readUntil(const std::string& source, std::vector<std::uint8_t>& captured,
                   const std::function<bool(const std::vector<std::uint8_t>&)>& enough,
                   std::chrono::milliseconds timeout);
    // What "isSpeaking" answers; a reply that is not a bool fails the test.
    bool isSpeaking();
    tandiq::channel::MethodResponse speak(const std::string& text);

    LoadedPlugin plugin;
    ChannelClient& client = plugin.client();
};

}  // namespace loopcatch::testing
