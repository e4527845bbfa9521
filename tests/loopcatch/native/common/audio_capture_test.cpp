/*
 * Tests AudioCapture with a scripted device and a stepped clock, so no sound hardware or real
 * waiting is involved. A test starts the capture, lets its polling thread run a chosen number of
 * cycles and compares what Read returns with the expected bytes. The script also counts devices
 * created, opened, stopped and destroyed, which shows how the capture handles its device. The
 * script and clock are shared with the capture thread. A running capture is stopped only after
 * clock->release(), because Stop joins a thread that may be asleep on the clock.
 */
#include "loopcatch/native/common/audio_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <system_error>

#include "fake_capture_device.h"
#include "loopcatch/native/common/pcm_format.h"
#include "stepped_capture_clock.h"

namespace loopcatch {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using testing::countingSamples;
using testing::FakeDeviceScript;
using testing::SteppedCaptureClock;

// 160 frames in 10 ms is 16 frames a millisecond; at two bytes a frame that makes 32 bytes a
// millisecond.
constexpr std::size_t kFramesPerCycle = 160;  // 10 ms

class AudioCaptureTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Sleeps return at once from here on, so Stop can end the thread.
        clock->release();
        capture.reset();
    }

    // Replaces any earlier capture, so a reference from a previous call is no longer valid.
    AudioCapture& makeCapture(CaptureSource source = CaptureSource::System) {
        capture = std::make_unique<AudioCapture>(source, script->environment(clock));
        return *capture;
    }

    // Every drain delivers the next 10 ms of counting samples.
    void deliverCountingSamples() {
        // The counter is held by shared pointer, so it outlives this function and copies of the
        // callback count on together. Each call of this helper starts again at sample 0.
        script->setDrain([next = std::make_shared<std::uint32_t>(0)](PacketSink& sink) {
            sink.AppendPacket(countingSamples(*next, kFramesPerCycle));
            *next += kFramesPerCycle;
            return true;
        });
    }

    std::shared_ptr<SteppedCaptureClock> clock = std::make_shared<SteppedCaptureClock>();
    std::shared_ptr<FakeDeviceScript> script = std::make_shared<FakeDeviceScript>();
    // Declared last and so destroyed first, while the clock and script it uses still exist.
    std::unique_ptr<AudioCapture> capture;
};

TEST_F(AudioCaptureTest, ReadBeforeStartIsEmpty) {
    EXPECT_TRUE(makeCapture().Read().empty());
    EXPECT_EQ(script->created(), 0);
}

TEST_F(AudioCaptureTest, StartOpensTheSourcesDeviceOnItsOwnThread) {
    EXPECT_EQ(makeCapture(CaptureSource::Microphone).Start(), "");
    EXPECT_TRUE(capture->IsMic());
    // Waits for the thread to reach its polling loop before the script's records are compared.
    ASSERT_TRUE(clock->waitUntilPolling());
    EXPECT_EQ(script->sources(), std::vector<CaptureSource>{CaptureSource::Microphone});
    EXPECT_EQ(script->opened(), 1);
}

TEST_F(AudioCaptureTest, SecondStartWhileRunningChangesNothing) {
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    EXPECT_EQ(source.Start(), "");
    EXPECT_EQ(script->created(), 1);
}

TEST_F(AudioCaptureTest, ReadTakesEverythingSincePreviousReadOldestFirst) {
    deliverCountingSamples();
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    // Three cycles give frames 0 to 479. The next two give 320 more, starting at 480, so nothing
    // is repeated or lost between reads.
    ASSERT_TRUE(clock->runCycles(3, milliseconds(10)));
    EXPECT_EQ(source.Read(), countingSamples(0, 3 * kFramesPerCycle));
    ASSERT_TRUE(clock->runCycles(2, milliseconds(10)));
    EXPECT_EQ(source.Read(), countingSamples(3 * kFramesPerCycle, 2 * kFramesPerCycle));
    EXPECT_TRUE(source.Read().empty());
}

TEST_F(AudioCaptureTest, TwelveSecondsWithoutReadGiveExactlyTheNewestTen) {
    deliverCountingSamples();
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    ASSERT_TRUE(clock->runCycles(1200, milliseconds(10)));
    const std::vector<std::uint8_t> chunk = source.Read();
    ASSERT_EQ(chunk.size(), kBufferCapacityBytes);
    // 1200 cycles make 192000 frames, while ten seconds hold 160000. The oldest 32000 are dropped,
    // so the chunk must begin at sample 32000.
    const std::size_t framesCaptured = 1200 * kFramesPerCycle;
    const std::size_t framesKept = kBufferCapacityBytes / kBytesPerFrame;
    EXPECT_EQ(chunk, countingSamples(framesCaptured - framesKept, framesKept));
}

TEST_F(AudioCaptureTest, TwelveSecondsOfNothingGiveTenSecondsOfZeros) {
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    // A single cycle spans all 12 seconds, so one gap larger than the whole buffer must be cut to
    // its capacity.
    ASSERT_TRUE(clock->runCycles(1, seconds(12)));
    EXPECT_EQ(source.Read(), std::vector<std::uint8_t>(kBufferCapacityBytes, 0));
}

TEST_F(AudioCaptureTest, GapsOfFiftyMillisecondsOrMoreBecomeZeros) {
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    ASSERT_TRUE(clock->runCycles(4, milliseconds(10)));
    EXPECT_TRUE(source.Read().empty());  // 40 ms: too short to fill
    // The empty read at 40 ms does not restart the gap. The fifth cycle brings it to 50 ms and the
    // whole gap is filled, 1600 bytes, not just the last 10 ms.
    ASSERT_TRUE(clock->runCycles(1, milliseconds(10)));
    EXPECT_EQ(source.Read(), std::vector<std::uint8_t>(50 * kBytesPerMillisecond, 0));
}

TEST_F(AudioCaptureTest, DataBeforeFiftyMillisecondsAddsNoZeros) {
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    // The gap stays 1 ms under the limit. The packet comes with the next cycle, when the clock
    // stands at 59 ms, and still only its own 160 frames may be read.
    ASSERT_TRUE(clock->runCycles(1, milliseconds(49)));
    deliverCountingSamples();
    ASSERT_TRUE(clock->runCycles(1, milliseconds(10)));
    EXPECT_EQ(source.Read(), countingSamples(0, kFramesPerCycle));
}

TEST_F(AudioCaptureTest, SilentPacketsBecomeZerosWhateverTheyHold) {
    script->setDrain([](PacketSink& sink) {
        // The count is in frames: 7 frames of two bytes give the 14 zeros expected below.
        sink.AppendSilentPacket(7);
        return true;
    });
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    ASSERT_TRUE(clock->runCycles(1, milliseconds(10)));
    EXPECT_EQ(source.Read(), std::vector<std::uint8_t>(14, 0));
}

TEST_F(AudioCaptureTest, StopEndsTheThreadAndDiscardsBufferedAudio) {
    deliverCountingSamples();
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    ASSERT_TRUE(clock->runCycles(2, milliseconds(10)));
    clock->release();
    source.Stop();
    EXPECT_EQ(script->stopped(), 1);
    EXPECT_EQ(script->destroyed(), 1);
    // The device must be released by the thread that created it, not by the one calling Stop.
    EXPECT_TRUE(script->destroyedOnCreatingThread());
    // Two cycles of audio were never read; Stop throws them away so they cannot leak into a later
    // capture.
    EXPECT_TRUE(source.Read().empty());
}

TEST_F(AudioCaptureTest, StartAfterStopOpensAFreshDevice) {
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    clock->release();
    source.Stop();
    // The clock stays released, so this second capture polls without waiting until TearDown ends
    // it.
    ASSERT_EQ(source.Start(), "");
    EXPECT_EQ(script->created(), 2);
}

TEST_F(AudioCaptureTest, StopOnAnIdleSourceOnlyEmptiesTheBuffer) {
    AudioCapture& source = makeCapture();
    source.Stop();
    source.Stop();
    EXPECT_TRUE(source.Read().empty());
    EXPECT_EQ(script->created(), 0);
}

TEST_F(AudioCaptureTest, FailedOpenReportsTheStepReleasesAndTriesAgainNextTime) {
    script->setOpenFailure("GetDefaultAudioEndpoint failed (0x80070490)");
    AudioCapture& source = makeCapture(CaptureSource::Microphone);
    EXPECT_EQ(source.Start(), "GetDefaultAudioEndpoint failed (0x80070490)");
    EXPECT_EQ(script->destroyed(), 1);
    EXPECT_EQ(script->stopped(), 0);  // a stream that never opened is not stopped
    EXPECT_EQ(clock->sleeps(), 0);    // and never polled
    EXPECT_TRUE(source.Read().empty());

    // An empty text turns the scripted failure off. The count of two below shows that the failed
    // device is not used again.
    script->setOpenFailure("");
    EXPECT_EQ(source.Start(), "");
    EXPECT_EQ(script->created(), 2);
}

TEST_F(AudioCaptureTest, RefusedThreadGivesAFailureTextAndStaysStopped) {
    CaptureEnvironment environment = script->environment(clock);
    // Only the first launch is refused; later ones get a real thread.
    std::atomic<int> launches{0};
    environment.launch_thread = [&](std::function<void()> body) -> std::thread {
        if (launches++ == 0) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        return std::thread(std::move(body));
    };
    capture = std::make_unique<AudioCapture>(CaptureSource::System, std::move(environment));
    EXPECT_EQ(capture->Start(), "CreateThread failed (0x8007000E)");
    // The device is made on the capture thread, so a refused thread means none was created.
    EXPECT_EQ(script->created(), 0);
    EXPECT_TRUE(capture->Read().empty());
    // Not left marked as running: the next Start really starts.
    EXPECT_EQ(capture->Start(), "");
    EXPECT_EQ(script->created(), 1);
}

// Nothing thrown on the capture thread may end the process: a throw while
// making or opening the device becomes the start's failure text.
TEST_F(AudioCaptureTest, DeviceThatThrowsGivesAFailureTextInsteadOfEndingTheProcess) {
    // whileCreating chooses the step that throws, and with it the step named at the start of the
    // failure text.
    struct Case {
        std::exception_ptr error;
        bool whileCreating;
        std::string failure;
    };
    // bad_alloc gets a code of its own and the others share one. The text after the colon is
    // what() of the exception, or a fixed phrase when the thrown value, like the 7 here, is no
    // std::exception.
    const std::vector<Case> cases = {
        {std::make_exception_ptr(std::runtime_error("no sound server")), true,
         "CreateCaptureDevice failed (0x80004005): no sound server"},
        {std::make_exception_ptr(std::bad_alloc()), true,
         "CreateCaptureDevice failed (0x8007000E): std::bad_alloc"},
        {std::make_exception_ptr(std::logic_error("bad state")), false,
         "OpenCaptureDevice failed (0x80004005): bad state"},
        {std::make_exception_ptr(7), false,
         "OpenCaptureDevice failed (0x80004005): a non-standard exception"},
    };
    for (const Case& c : cases) {
        CaptureEnvironment environment = script->environment(clock);
        if (c.whileCreating) {
            environment.create_device =
                [error = c.error](CaptureSource) -> std::unique_ptr<CaptureDevice> {
                std::rethrow_exception(error);
            };
            // Clears the throw of an earlier case, since the script is shared by all of them.
            script->setOpenThrow(nullptr);
        } else {
            script->setOpenThrow(c.error);
        }
        // Destroyed at the end of each round with the clock not released, so a failed start must
        // leave no thread asleep for the destructor to wait on.
        AudioCapture source(CaptureSource::Microphone, std::move(environment));
        EXPECT_EQ(source.Start(), c.failure);
        EXPECT_TRUE(source.Read().empty());
    }
    // The device whose open threw was released on its own thread.
    EXPECT_EQ(script->created(), 2);
    // Two and not four: the cases that throw while creating never reach the scripted device.
    EXPECT_EQ(script->destroyed(), 2);
    EXPECT_TRUE(script->destroyedOnCreatingThread());
    script->setOpenThrow(nullptr);
    EXPECT_EQ(makeCapture().Start(), "");
}

TEST_F(AudioCaptureTest, DeviceThatThrowsWhileDrainingEndsOnlyThatCapture) {
    // Shared because std::function needs a callback that can be copied, and a promise can only be
    // moved.
    auto drained = std::make_shared<std::promise<void>>();
    std::future<void> threw = drained->get_future();
    script->setDrain([drained](PacketSink&) -> bool {
        drained->set_value();  // the throw ends the polling: called once
        throw std::runtime_error("device gone");
    });
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    clock->release();
    // Stop comes only after the drain has thrown, so it meets a capture whose polling has already
    // failed. The device must still be stopped and destroyed exactly once.
    ASSERT_EQ(threw.wait_for(seconds(10)), std::future_status::ready);
    source.Stop();
    EXPECT_EQ(script->stopped(), 1);
    EXPECT_EQ(script->destroyed(), 1);
    // Replaces the throwing drain before the restart, as setting the same promise twice would
    // throw.
    deliverCountingSamples();
    EXPECT_EQ(source.Start(), "");
    EXPECT_EQ(script->created(), 2);
}

TEST_F(AudioCaptureTest, DestructionStopsAndJoins) {
    deliverCountingSamples();
    AudioCapture& source = makeCapture();
    ASSERT_EQ(source.Start(), "");
    clock->release();
    // No Stop is called: the destructor alone has to stop the device and join the thread. The
    // reference above is dead from here on.
    capture.reset();
    EXPECT_EQ(script->stopped(), 1);
    EXPECT_EQ(script->destroyed(), 1);
}

}  // namespace
}  // namespace loopcatch
