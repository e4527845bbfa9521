// The plug-in DLL as the runner uses it, under Wine with the private
// PulseAudio: loaded with LoadLibrary, registered through its one export, and
// answering the channel on a thread in a single-threaded apartment. Wine
// captures the microphone for real; it refuses loopback capture and speech,
// and the replies carry those refusals in the failure texts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "loaded_plugin_test.h"
#include "loopcatch/native/common/loopcatch_plugin_c_api.h"
#include "signal_tools.h"

namespace loopcatch {
namespace {

using std::chrono::seconds;
using tandiq::channel::EncodableValue;
using tandiq::channel::MethodError;
using tandiq::channel::MethodNotImplemented;
using tandiq::channel::MethodResponse;
using tandiq::channel::MethodSuccess;
using testing::kNullSuccess;

// The names the DLL exports, read from its export directory.
std::vector<std::string> exportedNames(HMODULE module) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (directory.Size == 0) {
        return names;
    }
    const auto* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        names.emplace_back(reinterpret_cast<const char*>(base + nameOffsets[i]));
    }
    return names;
}

class WinePluginTest : public testing::LoadedPluginTest {
protected:
    static void SetUpTestSuite() {
        // The runner's platform thread lives in a single-threaded apartment.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    }

    void SetUp() override { loadPlugin(LOOPCATCH_PLUGIN_DLL); }
};

TEST_F(WinePluginTest, TheDllExportsOnlyItsRegisterFunction) {
    EXPECT_EQ(exportedNames(static_cast<HMODULE>(plugin.library())),
              std::vector<std::string>{LOOPCATCH_PLUGIN_REGISTER_NAME});
}

TEST_F(WinePluginTest, ReadBeforeStartIsEmptyNeverNull) {
    EXPECT_TRUE(read("mic").empty());
    EXPECT_TRUE(read("loopback").empty());
}

TEST_F(WinePluginTest, MicrophoneCapturesWhatThePipeSourceReceives) {
    const char* fifo = std::getenv("TANDIQ_TEST_MIC_FIFO");
    ASSERT_NE(fifo, nullptr) << "needs the pulseaudio fixture";
    ASSERT_EQ(client.callWithSource("start", "mic"), kNullSuccess);

    // Wine sees the Linux file system as drive Z:.
    const std::string windowsPath = std::string("Z:") + fifo;
    const std::vector<std::uint8_t> pattern = testing::noiseWithoutZeros(8000, 7);
    HANDLE microphone = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(microphone, INVALID_HANDLE_VALUE) << windowsPath << ": " << GetLastError();
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(microphone, pattern.data(), static_cast<DWORD>(pattern.size()), &written,
                          nullptr));
    CloseHandle(microphone);
    ASSERT_EQ(written, pattern.size());

    std::vector<std::uint8_t> captured;
    EXPECT_TRUE(readUntil(
        "mic", captured,
        [&](const auto& soFar) { return testing::containsPatternAroundZeros(soFar, pattern); },
        seconds(20)))
        << "captured " << captured.size() << " bytes";
    EXPECT_EQ(client.callWithSource("stop", "mic"), kNullSuccess);
    EXPECT_TRUE(read("mic").empty());
}

TEST_F(WinePluginTest, LoopbackReportsWinesRefusal) {
    const MethodResponse refused =
        MethodError{"start_failed", "GetService IAudioCaptureClient failed (0x88890003)", {}};
    EXPECT_EQ(client.callWithSource("start", "loopback"), refused);
    EXPECT_TRUE(read("loopback").empty());
    // Every start tries again from the first step.
    EXPECT_EQ(client.call("start"), refused);
}

TEST_F(WinePluginTest, SpeechReportsWinesRefusal) {
    EXPECT_EQ(client.call("isSpeaking"), MethodResponse(MethodSuccess{EncodableValue(false)}));
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
    const MethodResponse refused =
        MethodError{"speak_failed", "ISpVoice::Speak failed (0x80004001)", {}};
    EXPECT_EQ(speak("Hello"), refused);
    EXPECT_EQ(client.call("speak"), refused);
    EXPECT_EQ(client.call("stopSpeaking"), kNullSuccess);
}

TEST_F(WinePluginTest, OtherMethodsAreNotImplemented) {
    EXPECT_EQ(client.call("Start"), MethodResponse(MethodNotImplemented{}));
    EXPECT_EQ(client.call("record"), MethodResponse(MethodNotImplemented{}));
}

}  // namespace
}  // namespace loopcatch
