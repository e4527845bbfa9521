// The WASAPI backend's own logic over a scripted Core Audio: the order of the
// steps, their failure texts, the release order, the requested stream, and
// the draining of packets. Wine has no loopback capture, so this is where the
// system source's path is checked.
#include "loopcatch/native/windows/wasapi_capture_device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_wasapi.h"

namespace loopcatch {
namespace {

using testing::FakeWasapi;

// Joins both kinds of packet into one byte sequence, so a test can compare the order and the
// content of a whole drain with a single vector.
class RecordingSink final : public PacketSink {
public:
    void AppendPacket(std::span<const std::uint8_t> bytes) override {
        appended.insert(appended.end(), bytes.begin(), bytes.end());
    }
    void AppendSilentPacket(std::size_t frames) override {
        // A silent packet comes as a frame count without bytes. A frame is 2 bytes in 16-bit mono,
        // so 3 frames append 6 zeros.
        appended.insert(appended.end(), frames * 2, 0);
    }
    std::vector<std::uint8_t> appended;
};

TEST(WasapiCaptureDevice, SystemSourceIsLoopbackOfTheDefaultRenderEndpoint) {
    FakeWasapi wasapi;
    {
        // The inner scope ends the device's life before the fake's, so the check after it also
        // sees what the destructor releases.
        WasapiCaptureDevice device(CaptureSource::System, wasapi.com());
        ASSERT_EQ(device.Open(), "");
        EXPECT_EQ(wasapi.concurrency, static_cast<DWORD>(COINIT_MULTITHREADED));
        EXPECT_TRUE(IsEqualCLSID(wasapi.createdClass, __uuidof(MMDeviceEnumerator)));
        EXPECT_EQ(wasapi.createContext, static_cast<DWORD>(CLSCTX_ALL));
        EXPECT_EQ(wasapi.flow, eRender);
        EXPECT_EQ(wasapi.role, eConsole);
        EXPECT_EQ(wasapi.activateContext, static_cast<DWORD>(CLSCTX_ALL));
        EXPECT_FALSE(wasapi.activationParameters);
        EXPECT_EQ(wasapi.shareMode, AUDCLNT_SHAREMODE_SHARED);
        // Differs from the microphone's 0x88000000 only in the bit 0x00020000; the other stream
        // flags are the same for both sources.
        EXPECT_EQ(wasapi.streamFlags, 0x88020000u);
        EXPECT_EQ(wasapi.starts, 1);
    }
    EXPECT_TRUE(wasapi.allReleased());
}

TEST(WasapiCaptureDevice, MicrophoneIsTheDefaultCommunicationsCaptureEndpoint) {
    FakeWasapi wasapi;
    WasapiCaptureDevice device(CaptureSource::Microphone, wasapi.com());
    ASSERT_EQ(device.Open(), "");
    EXPECT_EQ(wasapi.flow, eCapture);
    EXPECT_EQ(wasapi.role, eCommunications);
    EXPECT_EQ(wasapi.streamFlags, 0x88000000u);
}

TEST(WasapiCaptureDevice, RequestsSixteenKilohertzMonoSixteenBitForOneSecond) {
    FakeWasapi wasapi;
    WasapiCaptureDevice device(CaptureSource::System, wasapi.com());
    ASSERT_EQ(device.Open(), "");
    EXPECT_EQ(wasapi.format.wFormatTag, WAVE_FORMAT_PCM);
    EXPECT_EQ(wasapi.format.nChannels, 1);
    EXPECT_EQ(wasapi.format.nSamplesPerSec, 16000u);
    // The fields depend on each other: 1 channel of 16 bits makes a block of 2 bytes, and 16000
    // blocks a second make 32000 bytes.
    EXPECT_EQ(wasapi.format.nAvgBytesPerSec, 32000u);
    EXPECT_EQ(wasapi.format.nBlockAlign, 2);
    EXPECT_EQ(wasapi.format.wBitsPerSample, 16);
    EXPECT_EQ(wasapi.format.cbSize, 0);
    // The unit is 100 nanoseconds, so ten million of them are one second.
    EXPECT_EQ(wasapi.bufferDuration, 10'000'000);
    EXPECT_EQ(wasapi.periodicity, 0);
    EXPECT_FALSE(wasapi.sessionGuid);
}

TEST(WasapiCaptureDevice, FirstFailingStepEndsOpeningWithItsTextAndReleasesInOrder) {
    struct StepCase {
        // Names the one result of the fake that this row replaces; the others keep their defaults,
        // so the steps before it succeed.
        HRESULT FakeWasapi::*result;
        HRESULT code;
        const char* text;
        // What the earlier steps had acquired, last acquired first. It is empty when
        // CoInitializeEx itself fails, because a failed call must not be balanced by leaving COM.
        std::vector<std::string> releases;
    };
    const std::vector<StepCase> cases = {
        {&FakeWasapi::initializeResult,
         RPC_E_CHANGED_MODE,
         "CoInitializeEx failed (0x80010106)",
         {}},
        {&FakeWasapi::createResult,
         REGDB_E_CLASSNOTREG,
         "MMDeviceEnumerator failed (0x80040154)",
         {"COM"}},
        {&FakeWasapi::endpointResult,
         static_cast<HRESULT>(0x80070490),
         "GetDefaultAudioEndpoint failed (0x80070490)",
         {"enumerator", "COM"}},
        {&FakeWasapi::activateResult,
         E_ACCESSDENIED,
         "Activate IAudioClient failed (0x80070005)",
         {"endpoint", "enumerator", "COM"}},
        {&FakeWasapi::clientInitializeResult,
         AUDCLNT_E_UNSUPPORTED_FORMAT,
         "IAudioClient::Initialize failed (0x88890008)",
         {"audio client", "endpoint", "enumerator", "COM"}},
        {&FakeWasapi::serviceResult,
         AUDCLNT_E_WRONG_ENDPOINT_TYPE,
         "GetService IAudioCaptureClient failed (0x88890003)",
         {"audio client", "endpoint", "enumerator", "COM"}},
        {&FakeWasapi::startResult,
         AUDCLNT_E_DEVICE_IN_USE,
         "IAudioClient::Start failed (0x8889000A)",
         {"capture client", "audio client", "endpoint", "enumerator", "COM"}},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.text);
        FakeWasapi wasapi;
        // The member access binds tighter than the pointer to member, so this reads as
        // wasapi.*(c.result).
        wasapi.*c.result = c.code;
        {
            WasapiCaptureDevice device(CaptureSource::Microphone, wasapi.com());
            EXPECT_EQ(device.Open(), c.text);
        }
        // Checked after the device is gone, so it does not matter whether Open or the destructor
        // did the releasing.
        EXPECT_EQ(*wasapi.releases, c.releases);
        EXPECT_TRUE(wasapi.allReleased());
        EXPECT_EQ(wasapi.stops, 0) << "a stream that never started is not stopped";
    }
}

TEST(WasapiCaptureDevice, AnApartmentJoinedBeforeStillCountsAndIsLeft) {
    FakeWasapi wasapi;
    // S_FALSE is a success code: COM was already initialised on this thread. The call still counts
    // and must be balanced by one leave, so testing for S_OK alone would be wrong.
    wasapi.initializeResult = S_FALSE;
    {
        WasapiCaptureDevice device(CaptureSource::Microphone, wasapi.com());
        EXPECT_EQ(device.Open(), "");
    }
    EXPECT_EQ(wasapi.comLeaves, 1);
}

TEST(WasapiCaptureDevice, DrainsEveryPacketSilentOnesAsZeros) {
    FakeWasapi wasapi;
    WasapiCaptureDevice device(CaptureSource::System, wasapi.com());
    ASSERT_EQ(device.Open(), "");
    wasapi.packets.push_back({{1, 2, 3, 4}, 0});
    // The nines must not reach the sink: with the silent flag set, the buffer's content is to be
    // ignored. The discontinuity flag on the next packet does not keep its bytes back.
    wasapi.packets.push_back({{9, 9, 9, 9, 9, 9}, AUDCLNT_BUFFERFLAGS_SILENT});
    wasapi.packets.push_back({{5, 6}, AUDCLNT_BUFFERFLAGS_DATA_DISCONTINUITY});
    RecordingSink sink;
    EXPECT_TRUE(device.Drain(sink));
    EXPECT_EQ(sink.appended, (std::vector<std::uint8_t>{1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 5, 6}));
    // Each packet is handed back with its full length in frames: 4, 6 and 2 bytes at 2 bytes a
    // frame.
    EXPECT_EQ(wasapi.releasedFrames, (std::vector<UINT32>{2, 3, 1}));
    EXPECT_FALSE(wasapi.askedForPositions);
    EXPECT_FALSE(device.Drain(sink)) << "nothing more to drain";
}

TEST(WasapiCaptureDevice, PacketErrorsOnlyEndTheDraining) {
    FakeWasapi wasapi;
    WasapiCaptureDevice device(CaptureSource::System, wasapi.com());
    ASSERT_EQ(device.Open(), "");
    // A packet is waiting throughout, so both false results below come from the errors and not
    // from an empty queue.
    wasapi.packets.push_back({{1, 2}, 0});
    RecordingSink sink;

    wasapi.packetSizeResult = AUDCLNT_E_DEVICE_INVALIDATED;
    EXPECT_FALSE(device.Drain(sink));
    // The size query has to succeed again, or the second drain would end there and never reach the
    // failing GetBuffer.
    wasapi.packetSizeResult = S_OK;
    wasapi.getBufferResult = AUDCLNT_E_DEVICE_INVALIDATED;
    EXPECT_FALSE(device.Drain(sink));
    EXPECT_TRUE(sink.appended.empty());
    // A buffer that was never obtained must not be released.
    EXPECT_TRUE(wasapi.releasedFrames.empty());
}

TEST(WasapiCaptureDevice, StopStopsTheClientAndReleaseFollowsTheOrder) {
    FakeWasapi wasapi;
    {
        WasapiCaptureDevice device(CaptureSource::System, wasapi.com());
        ASSERT_EQ(device.Open(), "");
        device.Stop();
        // Checked while the device still exists, so the stop counted here comes from Stop and not
        // from the destructor.
        EXPECT_EQ(wasapi.stops, 1);
    }
    EXPECT_EQ(*wasapi.releases, (std::vector<std::string>{"capture client", "audio client",
                                                          "endpoint", "enumerator", "COM"}));
}

}  // namespace
}  // namespace loopcatch
