/*
 * Checks that a key pressed on a real X display travels through the grab and the hotkey service to
 * the holder. The display name comes from a file that an environment variable points to, and each
 * key is sent by a separate process. Its effect arrives asynchronously, so the test polls for it
 * before sending the next key.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>

#include "core/services/hotkeys/desktop_hotkey_service.h"
#include "core/services/hotkeys/x11_hotkey_platform.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "live_fakes.h"
#include "live_holder.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"

// The live holder on the real global hotkeys: key grabs on the private X
// server of the "xvfb" fixture, presses sent by xdotool as from any program
// in front.
namespace tandiq::test {
namespace {

// An unset variable or a file that does not open gives an empty string, which the test reports
// before it grabs any key.
std::string fixtureDisplay() {
    QFile file(qEnvironmentVariable("TANDIQ_TEST_DISPLAY_FILE"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string();
}

// DISPLAY is replaced in the child's environment only. A failed ASSERT leaves just this helper,
// and the calling test goes on to its own wait.
void press(const std::string& display, const QString& key) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display));
    process.setProcessEnvironment(environment);
    process.start("xdotool", {"key", key});
    ASSERT_TRUE(process.waitForFinished(20000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
}

TEST(LiveX11Hotkeys, F7StartsAndStopsListeningAndF10TogglesTheWindow) {
    const std::string display = fixtureDisplay();
    ASSERT_FALSE(display.empty()) << "no display from the xvfb fixture";
    auto hotkeys =
        std::make_shared<DesktopHotkeyService>(std::make_shared<X11HotkeyPlatform>(display));
    auto repository = std::make_shared<FakeLiveRepository>();
    auto holder = liveHolderOver(repository, hotkeys, std::make_shared<CountingGuard>());
    processPostedEvents();
    InterviewPrep prep;
    prep.noJobDescription = true;
    holder->updatePrep(prep);

    press(display, QStringLiteral("F7"));
    // No ready event is sent in this test, so the period stays in starting and the second F7 stops
    // it from there.
    ASSERT_TRUE(waitUntil([&] { return holder->state().status == LiveStatus::starting; }))
        << hotkeys->unavailableReason().toStdString();
    press(display, QStringLiteral("F10"));
    ASSERT_TRUE(waitUntil([&] { return repository->toggles == 1; }));
    press(display, QStringLiteral("F7"));
    ASSERT_TRUE(waitUntil([&] { return holder->state().status == LiveStatus::idle; }));
    // One listen in total shows that the second F7 stopped the period and did not open another.
    EXPECT_EQ(repository->listens.size(), 1u);
    runTask(holder->close());
}

}  // namespace
}  // namespace tandiq::test
