/*
 * Runs an Engine with a loadable application library and checks startup, message routing, teardown
 * and error reports. The application announces itself on "test.app", where AppReports records it,
 * then sends "ping" on "test.plugin", where PingPlugin answers, and reports that answer on
 * "test.app". Startup is only posted to the event loop, so the tests register their handlers and
 * call startApplication first, then spin the loop until the awaited report arrives. Failures show
 * as a false return together with a text in errorString.
 */
#include "engine/host/engine.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

#include <optional>

#include "engine/channel/method_channel.h"
#include "engine/channel/plugin_registrar_manager.h"
#include "support/event_loop_helpers.h"

namespace tandiq::host {
namespace {

using namespace tandiq::channel;
using test::processPostedEvents;
using test::waitUntil;

// Sets the caller's flag while it exists and clears it on destruction, so a test can see when the
// engine lets go of it. It keeps a reference, so the flag must outlive the engine.
class PingPlugin : public Plugin {
public:
    explicit PingPlugin(bool& alive) : alive_(alive) { alive_ = true; }
    ~PingPlugin() override { alive_ = false; }

    // What a plug-in library's registration function does with the handle it is given.
    static void registerWith(TandiqPluginRegistrarRef handle, bool& alive) {
        PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle);
        // A failed ASSERT_NE returns from this helper only, which must therefore return void; the
        // calling test carries on.
        ASSERT_NE(registrar, nullptr);
        // The channel object is a temporary, but the handler stays registered with the messenger
        // after it is gone.
        MethodChannel(registrar->messenger(), "test.plugin")
            .setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                if (call.methodName() == "ping") {
                    result->success("pong");
                }
            });
        // The registrar takes ownership, which keeps the plug-in alive until the engine is
        // destroyed.
        registrar->addPlugin(std::make_unique<PingPlugin>(alive));
    }

private:
    bool& alive_;
};

// Records what the fake application library reports on "test.app".
class AppReports {
public:
    // The handler captures this, so the object must stay in place for as long as messages can be
    // delivered to it.
    explicit AppReports(BinaryMessenger& messenger) {
        MethodChannel(messenger, "test.app")
            .setMethodCallHandler(
                [this](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                    if (call.methodName() == "started") {
                        started = call.arguments();
                    } else if (call.methodName() == "pluginAnswered") {
                        pluginAnswer = call.arguments();
                    }
                    result->success();
                });
    }

    // Empty until the call arrives, which keeps "not reported yet" apart from a reported null.
    std::optional<EncodableValue> started;
    std::optional<EncodableValue> pluginAnswer;
};

// Reads the counter through the library's exported function. The library is loaded once per
// process, so this is the same counter the started application changes. Gives -1 if the function
// can't be resolved.
int fakeAppLiveCount() {
    QLibrary library(AppLibrary::defaultPath());
    auto count = reinterpret_cast<int (*)()>(library.resolve("FakeAppLiveCount"));
    return count != nullptr ? count() : -1;
}

TEST(AppLibrary, DefaultPathIsDataBesideTheExecutable) {
    EXPECT_EQ(AppLibrary::defaultPath(),
              QDir(QCoreApplication::applicationDirPath()).filePath("data/libapp.so"));
}

TEST(Engine, StartsTheApplicationFromTheEventLoopAfterThePlugins) {
    Engine engine({QStringLiteral("--flag"), QStringLiteral("\u00e9t\u00e9")});
    AppReports reports(engine.messenger());
    bool pluginAlive = false;
    PingPlugin::registerWith(engine.registrarFor("PingPluginCApi"), pluginAlive);

    ASSERT_TRUE(engine.startApplication()) << engine.errorString().toStdString();
    EXPECT_TRUE(engine.errorString().isEmpty());
    // Posted, not called: nothing has run yet.
    EXPECT_FALSE(reports.started.has_value());

    // The plug-in's answer is the last report, so "started" has been recorded by then too.
    ASSERT_TRUE(waitUntil([&] { return reports.pluginAnswer.has_value(); }));
    // The accented letter U+00E9 must arrive as the UTF-8 bytes c3 a9, and argv must have a null
    // pointer after its last argument, as main's does.
    const EncodableMap expected{{"arguments", EncodableList{"--flag", "\xc3\xa9t\xc3\xa9"}},
                                {"argvEndsWithNull", true}};
    EXPECT_EQ(reports.started, EncodableValue(expected));
    EXPECT_EQ(reports.pluginAnswer, EncodableValue("pong"));
}

TEST(Engine, DestructionReleasesTheApplicationAndThePlugins) {
    // Declared outside the inner scope because the plug-in's destructor writes to it while the
    // engine is being destroyed.
    bool pluginAlive = false;
    {
        Engine engine({});
        AppReports reports(engine.messenger());
        PingPlugin::registerWith(engine.registrarFor("PingPluginCApi"), pluginAlive);
        ASSERT_TRUE(engine.startApplication());
        ASSERT_TRUE(waitUntil([&] { return reports.pluginAnswer.has_value(); }));
        EXPECT_EQ(fakeAppLiveCount(), 1);
        EXPECT_TRUE(pluginAlive);
    }
    EXPECT_EQ(fakeAppLiveCount(), 0);
    EXPECT_FALSE(pluginAlive);
}

TEST(Engine, EngineDestroyedBeforeTheLoopRunsNeverStartsTheApplication) {
    // Comparing with an earlier count keeps the check independent of what other tests did to the
    // counter.
    const int before = fakeAppLiveCount();
    {
        Engine engine({});
        ASSERT_TRUE(engine.startApplication());
    }
    // Gives a startup that is still queued its chance to run; without this the test would pass
    // even if the post survived the engine.
    processPostedEvents();
    EXPECT_EQ(fakeAppLiveCount(), before);
}

TEST(Engine, GivesOneRegistrarHandlePerPluginName) {
    Engine engine({});
    EXPECT_EQ(engine.registrarFor("A"), engine.registrarFor("A"));
    EXPECT_NE(engine.registrarFor("A"), engine.registrarFor("B"));
}

TEST(Engine, ReportsAMissingLibrary) {
    Engine engine({});
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("data/none.so");
    EXPECT_FALSE(engine.startApplication(path));
    EXPECT_TRUE(engine.errorString().contains(path)) << engine.errorString().toStdString();
}

TEST(Engine, ReportsALibraryWithoutTheEntryFunction) {
    Engine engine({});
    // The library itself is found, so the error has to name the missing entry function.
    // QStringLiteral needs the macro to expand to a quoted string.
    EXPECT_FALSE(engine.startApplication(QStringLiteral(TANDIQ_NO_ENTRY_APP_PATH)));
    EXPECT_TRUE(engine.errorString().contains("TandiqAppMain"))
        << engine.errorString().toStdString();
}

TEST(Engine, StartsTheApplicationOnlyOnce) {
    Engine engine({});
    ASSERT_TRUE(engine.startApplication());
    // Refused although the loop hasn't run yet: a startup that is merely posted already counts.
    EXPECT_FALSE(engine.startApplication());
    EXPECT_FALSE(engine.errorString().isEmpty());
}

TEST(Engine, InProcessPluginsUseTheSameMessenger) {
    Engine engine({});
    // The handler is set through the plug-in registrar's messenger and called through the
    // engine's, so the answer 42 arrives only if both lead to the same handlers.
    MethodChannel(engine.pluginRegistrar().messenger(), "inner")
        .setMethodCallHandler(
            [](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(42); });
    std::optional<MethodResponse> response;
    MethodChannel(engine.messenger(), "inner").invokeMethod("any", {}, [&](MethodResponse r) {
        response = r;
    });
    ASSERT_TRUE(waitUntil([&] { return response.has_value(); }));
    EXPECT_EQ(*response, MethodResponse(MethodSuccess{42}));
}

}  // namespace
}  // namespace tandiq::host
