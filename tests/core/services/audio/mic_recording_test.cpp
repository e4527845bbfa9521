/*
 * Records a scripted microphone stream into a file and checks its bytes, name, permissions and
 * failure paths, then checks pcmLevel on its own. A test starts a recording, adds chunks to the
 * controller, lets the event loop deliver them and calls stop, which answers whether anything was
 * recorded. The fake clock fixes the start time and with it the file name, so a test can predict
 * the path or prepare it beforehand.
 */
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/services/audio/file_mic_recording_service.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/file_modes.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using test::runTask;
using test::waitUntil;

// A microphone whose chunks the test adds; it tells when it is cancelled.
class ScriptedMic final : public MicCaptureService {
public:
    Stream<PcmChunk> capture() override {
        // A new capture replaces the controller, so chunks added by a test go to the latest
        // capture, while cancels keeps counting across captures.
        controller = StreamController<PcmChunk>();
        controller.setOnCancel([this] { ++cancels; });
        return controller.stream();
    }
    StreamController<PcmChunk> controller;
    int cancels = 0;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class MicRecordingTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::shared_ptr<ScriptedMic> mic = std::make_shared<ScriptedMic>();
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    // The callable names a profile folder that does not exist yet, so start has to create it
    // together with the recordings folder inside.
    FileMicRecordingService service{mic, [this] { return folder.path() + "/profile"; }, clock};
};

TEST_F(MicRecordingTest, AppendsEveryChunkByteForByteIntoATimeNamedFile) {
    const auto recording = runTask(service.start());
    EXPECT_EQ(recording->path(), folder.path() + "/profile/recordings/mic_1741348800000.pcm");
    EXPECT_EQ(recording->startedAt(), QDateTime::fromMSecsSinceEpoch(1741348800000).toLocalTime());
    // The lengths are given because the chunks hold zero bytes, at which a plain C string would
    // end.
    const QByteArray first("\x01\x00\xff\x7f", 4);
    const QByteArray second("\x00\x80\x10\x00\x20\x00", 6);
    mic->controller.add(first);
    mic->controller.add(second);
    // Lets the event loop hand the chunks to the recording before it is stopped.
    test::processPostedEvents();
    EXPECT_TRUE(runTask(recording->stop()));
    EXPECT_EQ(mic->cancels, 1);
    EXPECT_EQ(contents(recording->path()), first + second);
    EXPECT_TRUE(runTask(recording->stop()));  // a second stop changes nothing
}

TEST_F(MicRecordingTest, TheRecordingAndItsFoldersAreTheUsersAlone) {
    // With no umask, a mode left to it would come out readable by everyone.
    const test::ScopedUmask noUmask(0);
    const auto recording = runTask(service.start());
    mic->controller.add(QByteArray("\x01\x00", 2));
    test::processPostedEvents();
    EXPECT_TRUE(runTask(recording->stop()));
    EXPECT_EQ(test::modeOf(folder.path() + "/profile"), 0700);
    EXPECT_EQ(test::modeOf(folder.path() + "/profile/recordings"), 0700);
    EXPECT_EQ(test::modeOf(recording->path()), 0600);
}

TEST_F(MicRecordingTest, NothingRecordedDeletesTheFileAndAnswersFalse) {
    const auto recording = runTask(service.start());
    // The file exists as soon as the recording starts, so stop has to remove it again when no
    // chunk came.
    EXPECT_TRUE(QFileInfo::exists(recording->path()));
    EXPECT_FALSE(runTask(recording->stop()));
    EXPECT_FALSE(QFileInfo::exists(recording->path()));
}

TEST_F(MicRecordingTest, AMicrophoneErrorEndsTheAppendingAndKeepsWhatWasWritten) {
    const auto recording = runTask(service.start());
    mic->controller.add(QByteArray("\x05\x00", 2));
    mic->controller.addError(std::runtime_error("start_failed"));
    // The error by itself cancels the microphone stream, before stop is called; the two bytes
    // added earlier stay in the file and stop still answers true.
    ASSERT_TRUE(waitUntil([&] { return mic->cancels == 1; }));
    EXPECT_TRUE(runTask(recording->stop()));
    EXPECT_EQ(contents(recording->path()), QByteArray("\x05\x00", 2));
}

TEST_F(MicRecordingTest, AWriteErrorOfTheFileSurfacesWhenStopping) {
    // The recording's own file name leads to a device that is always full.
    ASSERT_TRUE(QDir().mkpath(folder.path() + "/profile/recordings"));
    ASSERT_TRUE(
        QFile::link("/dev/full", folder.path() + "/profile/recordings/mic_1741348800000.pcm"));
    const auto recording = runTask(service.start());
    mic->controller.add(QByteArray(4096, '\x01'));
    test::processPostedEvents();
    // The device accepts being opened but fails the writes, so start succeeds and the error comes
    // out of stop, which still has to cancel the microphone.
    EXPECT_THROW(runTask(recording->stop()), std::runtime_error);
    EXPECT_EQ(mic->cancels, 1);
}

TEST_F(MicRecordingTest, AFolderThatCannotBeMadeFailsTheStart) {
    // A regular file takes the place of the profile folder.
    QFile blocker(folder.path() + "/profile");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(runTask(service.start()), std::runtime_error);
}

TEST(PcmLevelTest, IsTheRootMeanSquareOfTheSamples) {
    struct Case {
        QByteArray chunk;
        double level;
    };
    // Samples are signed 16-bit little-endian values scaled by 32768. Bytes 00 80 are -32768 and
    // give 1.0; 00 40 and 00 c0 are 16384 and -16384, whose scaled squares are both 0.25, so the
    // root of the mean is 0.5. A trailing odd byte is left out, and a chunk without a whole sample
    // gives 0.
    const std::vector<Case> cases = {
        {QByteArray(), 0.0},
        {QByteArray("\x01", 1), 0.0},
        {QByteArray("\x00\x00\x00\x00", 4), 0.0},
        {QByteArray("\x00\x80", 2), 1.0},
        {QByteArray("\x00\x40\x00\xc0", 4), 0.5},
        {QByteArray("\x00\x40\x00", 3), 0.5},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(pcmLevel(c.chunk), c.level) << c.chunk.toHex().toStdString();
    }
}

}  // namespace
}  // namespace tandiq
