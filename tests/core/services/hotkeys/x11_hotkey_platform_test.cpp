/*
 * Runs DesktopHotkeyService on the real X11 platform, from a key press made by another process to
 * the action a listener receives. The fixture's display name is read from a file and goes both to
 * the platform and to xdotool, so that grabs and presses meet on the same server. A second group
 * of tests gives the platform a display or session type that cannot work and expects a reason on
 * the service in place of an error on the stream.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

#include "core/services/hotkeys/desktop_hotkey_service.h"
#include "core/services/hotkeys/x11_hotkey_platform.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

// Real key grabs on the private X server of the "xvfb" fixture; key presses
// come from xdotool, a program of its own, as from any other program in front.
namespace tandiq {
namespace {

using test::StreamRecorder;
using test::waitUntil;

// The environment variable holds the path of a file, not the display itself. A file that cannot be
// opened gives an empty string, which SetUp turns into a failure.
std::string fixtureDisplay() {
    QFile file(qEnvironmentVariable("TANDIQ_TEST_DISPLAY_FILE"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string();
}

// Blocks until xdotool has ended, for at most 20 seconds. A failing ASSERT leaves this helper but
// not the test that called it, so the caller goes on and then fails in its own wait as well.
void xdotool(const std::string& display, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    process.setProcessEnvironment(environment);
    process.start("xdotool", arguments);
    ASSERT_TRUE(process.waitForFinished(20000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

class X11HotkeysTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(display.empty()) << "no display from the xvfb fixture"; }

    // Must stay declared before service, whose initialiser reads it.
    std::string display = fixtureDisplay();
    std::shared_ptr<DesktopHotkeyService> service =
        std::make_shared<DesktopHotkeyService>(std::make_shared<X11HotkeyPlatform>(display));
};

TEST_F(X11HotkeysTest, PressesOfF7ToF10ReachTheListenersAlsoWithNumLockOn) {
    StreamRecorder<HotkeyAction> recorder;
    recorder.listenTo(service->actions());
    xdotool(display, {"key", "F7"});
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 1; }));
    EXPECT_TRUE(service->unavailableReason().isEmpty())
        << service->unavailableReason().toStdString();
    xdotool(display, {"key", "F8", "F9", "F10"});
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 4; }));

    // X treats Num Lock as a modifier, and a key grab matches one exact modifier state, so a grab
    // for the plain state alone would miss this F9. The second Num_Lock turns it off again for the
    // presses that follow.
    xdotool(display, {"key", "Num_Lock"});
    xdotool(display, {"key", "F9"});
    xdotool(display, {"key", "Num_Lock"});
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 5; }));
    EXPECT_EQ(recorder.values,
              (std::vector<HotkeyAction>{HotkeyAction::toggleListening, HotkeyAction::answerLatest,
                                         HotkeyAction::reanswer, HotkeyAction::toggleWindow,
                                         HotkeyAction::reanswer}));
    // Other keys and F7 with a modifier key are not ours.
    xdotool(display, {"key", "F6", "ctrl+F7", "F7"});
    // The plain F7 is sent last, so when the sixth value arrives the F6 and ctrl+F7 presses
    // already lie behind it. Had one of them been delivered, the count below would exceed six.
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 6; }));
    test::processPostedEvents();
    EXPECT_EQ(recorder.values.size(), 6u);
}

TEST(X11HotkeysUnavailableTest, WithoutAnXServerOrUnderWaylandTheKeysAreUnavailable) {
    struct Case {
        const char* what;
        std::string display;
        QByteArray sessionType;
    };
    const std::vector<Case> cases = {
        {"no X server on the display", ":987", "x11"},
        {"a Wayland session", "", "wayland"},
    };
    // The variable belongs to the whole process, so its value is put back after the loop for later
    // tests.
    const QByteArray previous = qgetenv("XDG_SESSION_TYPE");
    for (const Case& c : cases) {
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        auto service =
            std::make_shared<DesktopHotkeyService>(std::make_shared<X11HotkeyPlatform>(c.display));
        StreamRecorder<HotkeyAction> recorder;
        recorder.listenTo(service->actions());
        ASSERT_TRUE(waitUntil([&] { return !service->unavailableReason().isEmpty(); })) << c.what;
        EXPECT_TRUE(service->unavailableReason().startsWith("Global hotkeys are unavailable"))
            << c.what;
        EXPECT_TRUE(recorder.errors.empty()) << c.what;
        test::runTask(recorder.subscription.cancel());
    }
    qputenv("XDG_SESSION_TYPE", previous);
}

}  // namespace
}  // namespace tandiq
