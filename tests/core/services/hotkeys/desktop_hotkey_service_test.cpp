/*
 * Checks how DesktopHotkeyService turns global function keys into a stream of HotkeyAction values,
 * with a recording platform in place of the desktop. Listening to the service's actions starts the
 * registration, which goes through the platform's coroutines, so the tests wait on the event loop
 * before they look at the record. The platform keeps the key-down callbacks it is given, and a
 * test presses a key by calling one of them. The action then has to reach the recorders listening
 * at that moment.
 */
#include <gtest/gtest.h>
#include <QUuid>

#include "core/services/hotkeys/desktop_hotkey_service.h"
#include "support/event_loop_helpers.h"
#include "support/run_task.h"
#include "support/stream_recorder.h"

namespace tandiq {
namespace {

using test::StreamRecorder;
using test::waitUntil;

// The desktop's side, recorded: which keys were asked for, and a way to press them.
class RecordingPlatform final : public GlobalHotkeyPlatform {
public:
    QCoro::Task<> unregisterAll() override {
        calls.push_back("unregisterAll");
        handlers.clear();
        co_return;
    }
    QCoro::Task<> registerKey(QString id, int functionKey, KeyDown onKeyDown) override {
        // The throw comes before anything is recorded, so a refused key leaves no trace in calls,
        // ids or handlers. As this function is a coroutine, the exception travels in the task and
        // reaches whoever awaits it.
        if (functionKey == failAt) {
            throw HotkeysUnavailable("another program holds F" + std::to_string(functionKey));
        }
        calls.push_back(std::string("F").append(std::to_string(functionKey)));
        ids.push_back(id);
        handlers[functionKey] = std::move(onKeyDown);
        co_return;
    }
    // at() throws std::out_of_range for a key that was not registered, so pressing one fails the
    // test.
    void press(int functionKey) { handlers.at(functionKey)(); }

    std::vector<std::string> calls;
    std::vector<QString> ids;
    std::map<int, KeyDown> handlers;
    // Zero matches none of the keys asked for here, so by default no registration fails.
    int failAt = 0;
};

TEST(HotkeyActionTest, LabelsKeysAndTextForms) {
    const std::vector<std::tuple<HotkeyAction, QString, QString>> cases = {
        {HotkeyAction::toggleListening, "F7", "HotkeyAction.toggleListening"},
        {HotkeyAction::answerLatest, "F8", "HotkeyAction.answerLatest"},
        {HotkeyAction::reanswer, "F9", "HotkeyAction.reanswer"},
        {HotkeyAction::toggleWindow, "F10", "HotkeyAction.toggleWindow"},
    };
    for (const auto& [action, label, text] : cases) {
        EXPECT_EQ(hotkeyLabel(action), label);
        EXPECT_EQ(toString(action), text);
    }
}

class DesktopHotkeyServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>();
    std::shared_ptr<DesktopHotkeyService> service =
        std::make_shared<DesktopHotkeyService>(platform);
};

TEST_F(DesktopHotkeyServiceTest, TheFirstListenerRegistersTheFourKeysOnceInOrder) {
    EXPECT_TRUE(platform->calls.empty());
    StreamRecorder<HotkeyAction> first;
    StreamRecorder<HotkeyAction> second;
    first.listenTo(service->actions());
    second.listenTo(service->actions());
    // One unregisterAll and four keys make five calls; a registration per listener would make ten.
    ASSERT_TRUE(waitUntil([&] { return platform->calls.size() == 5; }));
    EXPECT_EQ(platform->calls,
              (std::vector<std::string>{"unregisterAll", "F7", "F8", "F9", "F10"}));
    for (const QString& id : platform->ids) {
        EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random) << id.toStdString();
    }
    platform->press(9);
    platform->press(7);
    ASSERT_TRUE(waitUntil([&] { return second.values.size() == 2; }));
    const std::vector<HotkeyAction> pressed = {HotkeyAction::reanswer,
                                               HotkeyAction::toggleListening};
    EXPECT_EQ(first.values, pressed);
    EXPECT_EQ(second.values, pressed);
    EXPECT_TRUE(service->unavailableReason().isEmpty());

    // Everybody leaves, somebody comes back: the keys are still there.
    test::runTask(first.subscription.cancel());
    test::runTask(second.subscription.cancel());
    StreamRecorder<HotkeyAction> later;
    later.listenTo(service->actions());
    // Gives a second registration, if one were wrongly started, the chance to run before the calls
    // are counted.
    test::processPostedEvents();
    EXPECT_EQ(platform->calls.size(), 5u);
    platform->press(10);
    ASSERT_TRUE(waitUntil([&] { return later.values.size() == 1; }));
    EXPECT_EQ(later.values[0], HotkeyAction::toggleWindow);
}

TEST_F(DesktopHotkeyServiceTest, AFailedRegistrationKeepsTheEarlierKeysAndIsNotRetried) {
    platform->failAt = 9;
    StreamRecorder<HotkeyAction> recorder;
    recorder.listenTo(service->actions());
    ASSERT_TRUE(waitUntil([&] { return !service->unavailableReason().isEmpty(); }));
    // F9 is refused, so F10 is not asked for, while F7 and F8 stay registered. The listener gets
    // no error, because the reason is kept on the service.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"unregisterAll", "F7", "F8"}));
    EXPECT_TRUE(recorder.errors.empty());
    platform->press(8);
    ASSERT_TRUE(waitUntil([&] { return recorder.values.size() == 1; }));
    test::runTask(recorder.subscription.cancel());
    StreamRecorder<HotkeyAction> again;
    again.listenTo(service->actions());
    test::processPostedEvents();
    // Still the three calls of the first attempt: a new listener does not start another one.
    EXPECT_EQ(platform->calls.size(), 3u);
}

}  // namespace
}  // namespace tandiq
