/*
 * Gives tests of the real library typed helpers over its channel. read() and isSpeaking() send a
 * call, unpack the reply and record a test failure when it has the wrong type, then return an
 * empty or false value so that the test goes on. readUntil() repeats read() through waitUntil() to
 * gather audio, and speak() hands back the raw response.
 */
#include "loaded_plugin_test.h"

#include "signal_tools.h"

namespace loopcatch::testing {

using tandiq::channel::MethodResponse;
using tandiq::channel::MethodSuccess;

void LoadedPluginTest::loadPlugin(const std::string& libraryPath) {
    // A failed ASSERT_EQ returns from this function only, so a SetUp with further steps has to
    // check HasFatalFailure() after the call.
    ASSERT_EQ(plugin.load(libraryPath), "");
}

void LoadedPluginTest::TearDown() {
    plugin.unload();
}

std::vector<std::uint8_t> LoadedPluginTest::read(const std::string& source) {
    const MethodResponse response = client.callWithSource("read", source);
    const std::vector<std::uint8_t>* bytes = bytesIn(response);
    EXPECT_NE(bytes, nullptr) << describe(response);
    if (bytes == nullptr) {
        return {};
    }
    EXPECT_EQ(bytes->size() % 2, 0u) << "chunks hold whole samples";
    return *bytes;
}

bool LoadedPluginTest::readUntil(
    const std::string& source, std::vector<std::uint8_t>& captured,
    const std::function<bool(const std::vector<std::uint8_t>&)>& enough,
    std::chrono::milliseconds timeout) {
    return waitUntil(
        [&] {
            const std::vector<std::uint8_t> chunk = read(source);
            // Earlier content of captured is kept, so enough judges it together with the new
            // chunks.
            captured.insert(captured.end(), chunk.begin(), chunk.end());
            return enough(captured);
        },
        timeout);
}

bool LoadedPluginTest::isSpeaking() {
    const MethodResponse response = client.call("isSpeaking");
    const auto* success = std::get_if<MethodSuccess>(&response);
    const bool* speaking = success ? std::get_if<bool>(&success->value) : nullptr;
    EXPECT_NE(speaking, nullptr) << describe(response);
    return speaking != nullptr && *speaking;
}

MethodResponse LoadedPluginTest::speak(const std::string& text) {
    return client.call("speak", mapOf({{"text", text}}));
}

}  // namespace loopcatch::testing
