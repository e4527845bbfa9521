/*
 * Checks who owns plug-ins and how calls reach them, first with a registrar built directly on a
 * messenger, then through the C handle that a loaded library sees. In the handle tests a plug-in
 * asks the manager for the handle's registrar, sets a handler through that registrar's messenger
 * and hands itself over to the registrar. Calls start at the fixture's messenger, cross the handle
 * to the plug-in and come back the same way. Destructors write names to a vector, which shows when
 * and in what order plug-ins die.
 */
#include "engine/channel/plugin_registrar.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "engine/channel/method_channel.h"
#include "engine/channel/plugin_registrar_handle.h"
#include "engine/channel/plugin_registrar_manager.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace tandiq::channel {
namespace {

using testing::InMemoryMessenger;

// Adds its name to the test's list when it is destroyed, so that the order of destruction can be
// compared. It keeps the list by reference, so the list must outlive the plug-in.
class RecordingPlugin : public Plugin {
public:
    RecordingPlugin(std::string name, std::vector<std::string>& destroyed)
        : name_(std::move(name)), destroyed_(destroyed) {}
    ~RecordingPlugin() override { destroyed_.push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>& destroyed_;
};

TEST(PluginRegistrar, OwnsPluginsAndDestroysThemNewestFirst) {
    InMemoryMessenger messenger;
    std::vector<std::string> destroyed;
    {
        PluginRegistrar registrar(messenger);
        EXPECT_EQ(&registrar.messenger(), &messenger);
        registrar.addPlugin(std::make_unique<RecordingPlugin>("first", destroyed));
        registrar.addPlugin(std::make_unique<RecordingPlugin>("second", destroyed));
        EXPECT_TRUE(destroyed.empty());
    }
    // The registrar has left its scope by now. "second" was added last and goes first, so a
    // plug-in added earlier outlives the later ones.
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "first"}));
}

// A plug-in as a loaded library writes it: it only sees the C handle.
class EchoPlugin : public Plugin {
public:
    static void registerWith(TandiqPluginRegistrarRef handle, std::vector<std::string>& destroyed) {
        PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle);
        // ASSERT_NE returns from this function only, which is why it has to be void; the test that
        // called it runs on.
        ASSERT_NE(registrar, nullptr);
        // The channel object is local, but the handler set through it stays with the messenger
        // after the channel is gone.
        MethodChannel channel(registrar->messenger(), "echo");
        auto plugin = std::make_unique<EchoPlugin>(destroyed);
        // The handler keeps a raw pointer taken before the plug-in is moved into the registrar;
        // moving the unique_ptr leaves the object at its address. The pointer is valid only while
        // the registrar owns the plug-in, so the handler must not run after that.
        channel.setMethodCallHandler(
            [raw = plugin.get()](const MethodCall& call, std::unique_ptr<MethodResult> result) {
                raw->handle(call, std::move(result));
            });
        registrar->addPlugin(std::move(plugin));
    }

    explicit EchoPlugin(std::vector<std::string>& destroyed) : destroyed_(destroyed) {}
    ~EchoPlugin() override { destroyed_.push_back("echo"); }

    void handle(const MethodCall& call, std::unique_ptr<MethodResult> result) {
        if (call.methodName() == "echo") {
            result->success(call.arguments());
        } else if (call.methodName() == "throw") {
            // The result is still unanswered when the exception unwinds this call, so its
            // destructor gives the answer not implemented.
            throw std::runtime_error("plug-in fault");
        } else {
            result->notImplemented();
        }
    }

private:
    std::vector<std::string>& destroyed_;
};

class RegistrarHandleTest : public ::testing::Test {
protected:
    MethodResponse invoke(const std::string& method, EncodableValue arguments = {}) {
        std::optional<MethodResponse> response;
        // A temporary channel is enough for a call, because the queued delivery carries the
        // response callback and doesn't need the channel object.
        MethodChannel(messenger, "echo")
            .invokeMethod(method, std::move(arguments),
                          [&response](MethodResponse answer) { response = std::move(answer); });
        messenger.deliverPending();
        EXPECT_TRUE(response.has_value());
        return response.value_or(MethodNotImplemented{});
    }

    InMemoryMessenger messenger;
    // Plug-ins write here from their destructors. The handles are locals of the test bodies and
    // are destroyed before the fixture's members, so the reference stays valid.
    std::vector<std::string> destroyed;
};

TEST_F(RegistrarHandleTest, PluginAnswersThroughTheCBoundary) {
    PluginRegistrarHandle handle(messenger);
    EchoPlugin::registerWith(handle.ref(), destroyed);

    const EncodableMap arguments{{"text", "hello"}, {"source", 3}};
    // The map holds a string and an integer, and equality depends on order, so types and order
    // have to survive the crossing in both directions.
    EXPECT_EQ(invoke("echo", arguments), MethodResponse(MethodSuccess{arguments}));
    EXPECT_EQ(invoke("other"), MethodResponse(MethodNotImplemented{}));
}

TEST_F(RegistrarHandleTest, ThrowingHandlerIsAnsweredNotImplementedAndKeepsServing) {
    PluginRegistrarHandle handle(messenger);
    EchoPlugin::registerWith(handle.ref(), destroyed);
    // The exception must not come out of deliverPending. The caller only learns that nothing was
    // answered, and the next call is served as usual.
    EXPECT_EQ(invoke("throw"), MethodResponse(MethodNotImplemented{}));
    EXPECT_EQ(invoke("echo", 1), MethodResponse(MethodSuccess{1}));
}

TEST_F(RegistrarHandleTest, DestroyingTheHandleDestroysThePluginAndItsHandlers) {
    auto handle = std::make_unique<PluginRegistrarHandle>(messenger);
    EchoPlugin::registerWith(handle->ref(), destroyed);
    ASSERT_TRUE(messenger.hasHandler("echo"));

    handle.reset();

    EXPECT_EQ(destroyed, std::vector<std::string>{"echo"});
    // The handler holds a raw pointer to the plug-in, so one left behind would call into a
    // destroyed object.
    EXPECT_FALSE(messenger.hasHandler("echo"));
    EXPECT_EQ(invoke("echo", 1), MethodResponse(MethodNotImplemented{}));
}

TEST_F(RegistrarHandleTest, ManagerGivesOneRegistrarPerHandle) {
    PluginRegistrarHandle first(messenger);
    PluginRegistrarHandle second(messenger);
    auto& manager = PluginRegistrarManager::instance();
    // Repeated lookups of one handle give the same registrar, so plug-ins added through either
    // share one owner and one lifetime.
    EXPECT_EQ(manager.registrarFor(first.ref()), manager.registrarFor(first.ref()));
    EXPECT_NE(manager.registrarFor(first.ref()), manager.registrarFor(second.ref()));
}

TEST_F(RegistrarHandleTest, ManagerRefusesNullAndForeignHandles) {
    EXPECT_EQ(PluginRegistrarManager::instance().registrarFor(nullptr), nullptr);
    PluginRegistrarHandle handle(messenger);
    TandiqPluginRegistrar foreign = *handle.ref();
    // A struct copy keeps the other fields of a working handle, and only the version is then
    // raised above the one this build uses.
    foreign.abiVersion = TANDIQ_REGISTRAR_ABI_VERSION + 1;
    EXPECT_EQ(PluginRegistrarManager::instance().registrarFor(&foreign), nullptr);
}

TEST_F(RegistrarHandleTest, LibraryCanCallTheEngineSide) {
    MethodChannel(messenger, "host")
        .setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            result->success(call.methodName() + " seen");
        });
    PluginRegistrarHandle handle(messenger);
    PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle.ref());
    ASSERT_NE(registrar, nullptr);

    std::optional<MethodResponse> response;
    // The call runs the other way here: the library's side sends through the registrar's
    // messenger, and a handler set directly on the fixture's messenger answers.
    MethodChannel(registrar->messenger(), "host")
        .invokeMethod("ping", {}, [&response](MethodResponse r) { response = std::move(r); });
    messenger.deliverPending();
    EXPECT_EQ(response, MethodResponse(MethodSuccess{"ping seen"}));
}

TEST_F(RegistrarHandleTest, LibraryHandlerThatDropsTheReplyIsAnsweredEmpty) {
    PluginRegistrarHandle handle(messenger);
    PluginRegistrar* registrar = PluginRegistrarManager::instance().registrarFor(handle.ref());
    ASSERT_NE(registrar, nullptr);
    // The reply is destroyed without being called. The caller must still get an answer, and it
    // reads as not implemented.
    registrar->messenger().setMessageHandler("echo", [](std::vector<std::uint8_t>, BinaryReply) {});
    EXPECT_EQ(invoke("echo"), MethodResponse(MethodNotImplemented{}));
}

}  // namespace
}  // namespace tandiq::channel
