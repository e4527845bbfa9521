/*
 * Checks how a spoken draft turns recogniser events into sentences for its owner: first the two
 * functions that join text, by table, then the draft itself over fakes. The test plays the
 * recogniser by sending ready, utterance and flushed events, and the draft answers through
 * callbacks that fill counters and lists. A sentence reaches the owner once the recogniser is
 * ready, the gate is open and the opening flush has been answered. The event loop runs after each
 * event or clock step, so the expectations see the reaction.
 */
#include "features/practice/qstring_printer.h"

#include <gtest/gtest.h>

#include "core/async/detach.h"
#include "features/practice/presentation/spoken_draft.h"
#include "session_fakes.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq::test {
namespace {

using namespace std::chrono_literals;

// A spoken draft over the fake microphone and recogniser, timed by a fake
// clock; it keeps what the draft tells its owner.
struct DraftWorld {
    DraftWorld() {
        // The callbacks hold a pointer to this world, so it must not be copied or moved while the
        // draft lives.
        draft = SpokenDraft::create(
            microphone, recognizer, sleeper,
            SpokenDraft::Reactions{
                .readyWhileOpen = [this] { ++readyCalls; },
                .heard = [this](const QString& text) { heard.push_back(text); },
                .failed = [this](SpokenDraft::Fault fault) { faults.push_back(fault); },
            });
    }
    ~DraftWorld() {
        // Run to its end first, so a pending flush writes its outcome while `flushed` still
        // exists.
        runTask(draft->cancel());
        draft->end();
    }

    void hear(SttEvent event) {
        recognizer->current().add(std::move(event));
        processPostedEvents();
    }
    void say(const QString& text) { hear(SttUtterance{text, 0, 1, SpeakerLabel::you}); }
    // Starts a flush and keeps its outcome in `flushed`.
    void startFlush() {
        // The lambda takes its data as parameters and captures nothing: a coroutine keeps its
        // parameters in its own frame, while captures would die with this temporary lambda at the
        // end of the statement.
        detach(
            [](std::shared_ptr<SpokenDraft> spoken, std::optional<bool>* outcome) -> QCoro::Task<> {
                *outcome = co_await spoken->flush();
            }(draft, &flushed));
        processPostedEvents();
    }
    void pass(std::chrono::milliseconds time) {
        clock->advance(time);
        processPostedEvents();
    }

    std::shared_ptr<SessionMicrophone> microphone = std::make_shared<SessionMicrophone>();
    std::shared_ptr<SessionRecognizer> recognizer = std::make_shared<SessionRecognizer>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<FakeSleeper> sleeper = std::make_shared<FakeSleeper>(clock);
    int readyCalls = 0;
    std::vector<QString> heard;
    std::vector<SpokenDraft::Fault> faults;
    // Empty while a flush is pending, false when the wait ran out, true when it ended otherwise.
    // startFlush() does not clear it, so a second flush needs a reset() first.
    std::optional<bool> flushed;
    std::shared_ptr<SpokenDraft> draft;
};

struct SentenceCase {
    const char* name;
    QString draft;
    QString sentence;
    QString expected;
};

TEST(SpokenDraftText, ASentenceIsAddedAfterOneSpace) {
    const std::vector<SentenceCase> table{
        {"an empty draft takes the sentence", "", "An index", "An index"},
        {"a blank draft takes the sentence", "   ", "An index", "An index"},
        {"the draft is trimmed before the space", "  An index ", "speeds up reads",
         "An index speeds up reads"},
    };
    for (const SentenceCase& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenDraft::withSentence(row.draft, row.sentence), row.expected);
    }
}

struct LastWordsCase {
    const char* name;
    QString typed;
    QString shown;
    QString heard;
    QString expected;
};

TEST(SpokenDraftText, WordsHeardAfterDoneAreAddedToWhatWasTyped) {
    // What `heard` has beyond `shown` is put after `typed`: "An index speeds up reads" past "An
    // index" leaves "speeds up reads", which follows "An index, edited". With nothing to add,
    // `typed` comes back untouched, trailing space included.
    const std::vector<LastWordsCase> table{
        {"the last sentence follows the edited field", "An index, edited", "An index",
         "An index speeds up reads", "An index, edited speeds up reads"},
        {"nothing more heard sends the field as it is", "An index ", "An index", "An index",
         "An index "},
        {"only blanks heard send the field as it is", "An index ", "An index", "An index  ",
         "An index "},
        {"a draft that no longer begins with what was shown adds nothing", "typed", "An index",
         "Another start", "typed"},
    };
    for (const LastWordsCase& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SpokenDraft::withLastWords(row.typed, row.shown, row.heard), row.expected);
    }
}

TEST(SpokenDraft, OpeningBeforeTheRecogniserIsReadyWaitsForIt) {
    DraftWorld world;
    // open() starts the transcription by itself, as the single run shows, but yields false until
    // the recogniser is ready. The owner then hears of it through readyWhileOpen.
    EXPECT_FALSE(world.draft->open());
    EXPECT_EQ(world.recognizer->runs.size(), 1u);
    EXPECT_EQ(world.recognizer->flushes, 0);
    EXPECT_FALSE(world.draft->isListening());
    world.hear(SttReady{});
    EXPECT_EQ(world.readyCalls, 1);
    EXPECT_TRUE(world.draft->isListening());
}

TEST(SpokenDraft, WhatWasHeardBeforeTheGateOpenedIsFlushedAndDropped) {
    DraftWorld world;
    world.draft->listen();
    world.hear(SttReady{});
    // listen() starts the recogniser without opening the gate, so readyWhileOpen stays silent.
    EXPECT_EQ(world.readyCalls, 0);
    world.say(QStringLiteral("heard while closed"));
    EXPECT_TRUE(world.draft->open());
    processPostedEvents();
    EXPECT_EQ(world.recognizer->flushes, 1);
    // The gate is open but its flush is unanswered, so this still counts as speech from before the
    // opening and is dropped.
    world.say(QStringLiteral("echo of the question"));
    EXPECT_TRUE(world.heard.empty());
    world.hear(SttFlushed{});
    world.say(QStringLiteral("  An index "));
    // Sentences are trimmed and one of blanks only is not reported, so these two calls give a
    // single "An index".
    world.say(QStringLiteral("   "));
    EXPECT_EQ(world.heard, std::vector<QString>{"An index"});

    world.draft->close();
    world.say(QStringLiteral("after the gate closed"));
    EXPECT_EQ(world.heard.size(), 1u);
    // Closing the gate stops the sentences but leaves the transcription running; it takes cancel()
    // or a fault to end it.
    EXPECT_EQ(world.recognizer->cancelled, 0);
}

TEST(SpokenDraft, AFlushIsAnsweredOrGivenUpAfterTheWait) {
    DraftWorld world;
    world.draft->listen();
    world.hear(SttReady{});
    world.startFlush();
    world.hear(SttFlushed{});
    EXPECT_EQ(world.flushed, true);

    world.flushed.reset();
    world.startFlush();
    // Stops 100 ms short of the limit, where the flush must still be pending. The next 100 ms
    // reach the limit exactly, and the flush gives up at that moment.
    world.pass(SpokenDraft::kFlushWait - 100ms);
    EXPECT_EQ(world.flushed, std::nullopt);
    world.pass(100ms);
    EXPECT_EQ(world.flushed, false);
    EXPECT_EQ(world.recognizer->flushes, 2);
}

TEST(SpokenDraft, WithoutATranscriptionAFlushEndsAtOnce) {
    DraftWorld world;
    // Neither listen() nor open() came first, so there is nothing to wait for: the flush ends with
    // true and no request is sent.
    world.startFlush();
    EXPECT_EQ(world.flushed, true);
    EXPECT_EQ(world.recognizer->flushes, 0);
}

TEST(SpokenDraft, CancellingEndsAPendingFlushAndTheNextListenStartsAgain) {
    DraftWorld world;
    world.draft->listen();
    world.startFlush();
    runTask(world.draft->cancel());
    processPostedEvents();
    // Cancelling ends the flush with true, unlike the false of a wait that ran out.
    EXPECT_EQ(world.flushed, true);
    EXPECT_EQ(world.recognizer->cancelled, 1);
    // Events of the cancelled transcription count no more.
    world.recognizer->runs.front().add(SttReady{});
    processPostedEvents();
    world.draft->listen();
    EXPECT_EQ(world.recognizer->runs.size(), 2u);
    // False because the new transcription has not reported ready; the SttReady sent to the
    // cancelled one must not carry over.
    EXPECT_FALSE(world.draft->open());
}

TEST(SpokenDraft, AFailedMicrophoneOrRecognitionClosesTheGateAndCancels) {
    struct FaultCase {
        const char* name;
        std::function<void(DraftWorld&)> failure;
        SpokenDraft::Fault fault;
    };
    // The microphone's error reaches the draft through the fake recogniser, which passes it on,
    // while the recognition fault arrives as an event. The draft has to report each as its own
    // fault.
    const std::vector<FaultCase> table{
        {"the microphone",
         [](DraftWorld& world) {
             world.microphone->captures.back().addError(std::runtime_error("no device"));
             processPostedEvents();
         },
         SpokenDraft::Fault::microphone},
        {"the recognition", [](DraftWorld& world) { world.hear(SttCloudUnavailable{}); },
         SpokenDraft::Fault::recognition},
    };
    for (const FaultCase& row : table) {
        SCOPED_TRACE(row.name);
        DraftWorld world;
        world.draft->open();
        world.hear(SttReady{});
        // The world only counts readyWhileOpen, so the test opens again itself once the recogniser
        // is ready; SttFlushed then answers the opening flush.
        world.draft->open();
        world.hear(SttFlushed{});
        // Left pending on purpose: the failure must end it, or a caller waiting for the last words
        // would wait until the time limit.
        world.startFlush();
        row.failure(world);
        EXPECT_EQ(world.faults, std::vector<SpokenDraft::Fault>{row.fault});
        EXPECT_EQ(world.flushed, true);
        EXPECT_FALSE(world.draft->isListening());
        EXPECT_EQ(world.recognizer->cancelled, 1);
    }
}

}  // namespace
}  // namespace tandiq::test
