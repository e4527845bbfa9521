/*
 * Sends method calls through a channel and an in-memory messenger and checks what the caller gets
 * back. One messenger serves both sides, so a handler set on the channel name sees the calls that
 * `caller` makes on that name. Nothing moves until deliverPending runs: a test sets the handler,
 * invokes, then pumps the queue. Calls that can't be decoded, results that can't be encoded and
 * results left unanswered still come back as a response.
 */
#include "engine/channel/method_channel.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/channel/codec_error.h"
#include "engine/channel/standard_method_codec.h"
#include "tests/engine/channel/in_memory_messenger.h"

namespace tandiq::channel {
namespace {

using testing::InMemoryMessenger;

class MethodChannelTest : public ::testing::Test {
protected:
    // Invokes `method` and runs the messenger until the answer is back.
    MethodResponse invoke(const std::string& method, EncodableValue arguments = {}) {
        std::optional<MethodResponse> response;
        caller.invokeMethod(method, std::move(arguments),
                            [&response](MethodResponse answer) { response = std::move(answer); });
        // One pump is enough for a handler that answers at once: delivering the call queues the
        // reply, and the same loop runs it. The callback writes to a local variable, so it should
        // run before this method returns.
        messenger.deliverPending();
        EXPECT_TRUE(response.has_value()) << "no answer to " << method;
        // A missing answer has already failed the expectation above; the fallback only gives the
        // test something to compare.
        return response.value_or(MethodNotImplemented{});
    }

    // Must stand before `caller`, which is constructed from it, since members are built in the
    // order of their declaration.
    InMemoryMessenger messenger;
    MethodChannel caller{messenger, "loopcatch"};
};

TEST_F(MethodChannelTest, CarriesCallsAndAnswers) {
    // The channel object goes away once the handler is set; the handler stays.
    MethodChannel(messenger, "loopcatch")
        .setMethodCallHandler([](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            if (call.methodName() == "read") {
                result->success(std::vector<std::uint8_t>{1, 2, 3});
            } else if (call.methodName() == "start") {
                result->error("start_failed", "CoInitializeEx failed (0x80004005)");
            } else if (call.methodName() == "echo") {
                result->success(call.arguments());
            } else {
                result->notImplemented();
            }
        });

    EXPECT_EQ(invoke("read"), MethodResponse(MethodSuccess{std::vector<std::uint8_t>{1, 2, 3}}));
    // The handler passed no third argument to error, so the last field of the answer holds a
    // default value.
    EXPECT_EQ(invoke("start"), MethodResponse(MethodError{
                                   "start_failed", "CoInitializeEx failed (0x80004005)", {}}));
    const EncodableMap arguments{{"source", "mic"}};
    EXPECT_EQ(invoke("echo", arguments), MethodResponse(MethodSuccess{arguments}));
    // The handler compares names with ==, so "Read" doesn't match "read" and falls through to the
    // last branch.
    EXPECT_EQ(invoke("Read"), MethodResponse(MethodNotImplemented{}));
}

TEST_F(MethodChannelTest, AnswersNothingBeforeTheMessengerRuns) {
    caller.setMethodCallHandler(
        [](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(); });
    bool answered = false;
    caller.invokeMethod("any", {}, [&answered](MethodResponse) { answered = true; });
    // So far invokeMethod has only put a delivery in the queue; even a handler that answers at
    // once hasn't run yet.
    EXPECT_FALSE(answered);
    messenger.deliverPending();
    EXPECT_TRUE(answered);
}

TEST_F(MethodChannelTest, ChannelWithoutHandlerIsNotImplemented) {
    // The messenger gives the empty reply when it finds no handler, and the caller reads that as
    // not implemented.
    EXPECT_EQ(invoke("start"), MethodResponse(MethodNotImplemented{}));
}

TEST_F(MethodChannelTest, ClearedHandlerIsNotImplemented) {
    caller.setMethodCallHandler(
        [](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(true); });
    ASSERT_EQ(invoke("isSpeaking"), MethodResponse(MethodSuccess{true}));
    caller.clearMethodCallHandler();
    // Clearing removes the messenger's entry, so the next call takes the same path as on a channel
    // that never had a handler.
    EXPECT_FALSE(messenger.hasHandler("loopcatch"));
    EXPECT_EQ(invoke("isSpeaking"), MethodResponse(MethodNotImplemented{}));
}

TEST_F(MethodChannelTest, HandlerCanAnswerLater) {
    std::unique_ptr<MethodResult> kept;
    caller.setMethodCallHandler([&kept](const MethodCall&, std::unique_ptr<MethodResult> result) {
        // Moving the result out of the handler keeps the call open. If it were destroyed here, the
        // caller would get not implemented straight away.
        kept = std::move(result);
    });
    std::optional<MethodResponse> response;
    caller.invokeMethod("speak", {}, [&response](MethodResponse r) { response = std::move(r); });
    messenger.deliverPending();
    EXPECT_FALSE(response.has_value());
    kept->success();
    // The answer needs a pump of its own, because success only queues the reply.
    messenger.deliverPending();
    EXPECT_EQ(response, MethodResponse(MethodSuccess{}));
}

TEST_F(MethodChannelTest, DroppedResultIsNotImplemented) {
    // The unnamed parameter still owns the result, which is destroyed unanswered when the call
    // ends and then answers not implemented by itself.
    caller.setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult>) {});
    EXPECT_EQ(invoke("stop"), MethodResponse(MethodNotImplemented{}));
}

TEST_F(MethodChannelTest, MalformedCallIsAnsweredWithAnErrorAndNeverReachesTheHandler) {
    bool reached = false;
    caller.setMethodCallHandler(
        [&reached](const MethodCall&, std::unique_ptr<MethodResult>) { reached = true; });
    std::vector<std::uint8_t> reply;
    // 0x07 starts a string and 0x09 announces nine bytes, but only 's' and 't' follow, so the
    // method name can't be read. Sending on the messenger directly is what lets these bytes past
    // the channel's own encoder.
    messenger.send("loopcatch", {0x07, 0x09, 's', 't'},
                   [&reply](std::vector<std::uint8_t> bytes) { reply = std::move(bytes); });
    messenger.deliverPending();
    EXPECT_FALSE(reached);
    // The reply to a malformed call is an ordinary encoded error, so the usual response decoder
    // reads it.
    const auto response = StandardMethodCodec::instance().decodeResponse(reply);
    ASSERT_TRUE(std::holds_alternative<MethodError>(response));
    EXPECT_EQ(std::get<MethodError>(response).code, kMalformedCallErrorCode);
    EXPECT_NE(std::get<MethodError>(response).message.find("truncated"), std::string::npos);
}

TEST_F(MethodChannelTest, MalformedReplyReachesTheCallerAsAnError) {
    messenger.setMessageHandler("loopcatch", [](std::vector<std::uint8_t>, BinaryReply reply) {
        // After the first byte comes a string that announces five bytes and has only 'a', so the
        // caller's side can't decode the reply. The failure must show up as a response, since the
        // callback is the caller's only way to hear of it.
        reply({0x00, 0x07, 0x05, 'a'});
    });
    const auto response = invoke("read");
    ASSERT_TRUE(std::holds_alternative<MethodError>(response));
    EXPECT_EQ(std::get<MethodError>(response).code, kMalformedReplyErrorCode);
}

TEST_F(MethodChannelTest, UnencodableResultIsAnsweredWithAnError) {
    caller.setMethodCallHandler([](const MethodCall&, std::unique_ptr<MethodResult> result) {
        // The bytes 0xff and 0xfe never occur in UTF-8, so encoding fails after the handler has
        // given its answer. The caller gets an error response in place of the success.
        result->success(std::string("\xff\xfe"));
    });
    const auto response = invoke("read");
    ASSERT_TRUE(std::holds_alternative<MethodError>(response));
    EXPECT_EQ(std::get<MethodError>(response).code, kUnencodableResultErrorCode);
}

TEST_F(MethodChannelTest, UnencodableArgumentsThrowBeforeSending) {
    // 0xc3 opens a two-byte UTF-8 sequence that has no second byte. The arguments are encoded
    // before the send, so the exception reaches the code that made the call and the queue stays
    // empty.
    EXPECT_THROW(caller.invokeMethod("speak", EncodableMap{{"text", std::string("\xc3")}}),
                 CodecError);
    EXPECT_EQ(messenger.pendingCount(), 0u);
}

TEST_F(MethodChannelTest, InvokeWithoutResponseHandlerStillReachesTheHandler) {
    std::vector<std::string> calls;
    caller.setMethodCallHandler(
        [&calls](const MethodCall& call, std::unique_ptr<MethodResult> result) {
            calls.push_back(call.methodName());
            result->success();
        });
    // No response callback is given, so the handler's success has no receiver, yet the call must
    // run once all the same.
    caller.invokeMethod("stopSpeaking");
    messenger.deliverPending();
    EXPECT_EQ(calls, std::vector<std::string>{"stopSpeaking"});
}

TEST_F(MethodChannelTest, ReplacingTheHandlerRoutesLaterCallsToTheNewOne) {
    caller.setMethodCallHandler(
        [](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(1); });
    caller.setMethodCallHandler(
        [](const MethodCall&, std::unique_ptr<MethodResult> result) { result->success(2); });
    // A channel name has one handler slot, so the second set overwrites the first and the answer
    // is 2.
    EXPECT_EQ(invoke("x"), MethodResponse(MethodSuccess{2}));
}

}  // namespace
}  // namespace tandiq::channel
