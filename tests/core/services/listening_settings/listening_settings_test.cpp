/*
 * Covers the path of the listening settings from value to JSON text to database row and back, and
 * the path of recorded samples through the WAV writer and CloudGate to a transcription function.
 * The settings tests fix the exact bytes written and the way incomplete or damaged text is read.
 * The gate tests share a fake clock between the gate and its sleeper, so timeouts and closing
 * times pass only when a test advances it. ManualCloud stands at the far end and holds its answer
 * until the test completes it.
 */
#include <gtest/gtest.h>

#include <QtEndian>

#include "core/database/database_fixture.h"
#include "core/error/exceptions.h"
#include "core/services/listening_settings/cloud_gate.h"
#include "core/services/listening_settings/listening_settings_store.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"

namespace tandiq {
namespace {

using namespace std::chrono_literals;
using test::runTask;

// The comparison is on the whole text, so the order of the keys and the absence of spaces count as
// well as the values.
TEST(ListeningSettingsDocument, IsByteExactForEachSensitivity) {
    EXPECT_EQ(encodeListeningSettings(kDefaultListeningSettings),
              QStringLiteral("{\"denoise\":true,\"cloud\":false,\"speakerSensitivity\":\"medium\","
                             "\"cloudNoticeSeen\":false}"));
    EXPECT_EQ(encodeListeningSettings({false, true, MatchSensitivity::low, true}),
              QStringLiteral("{\"denoise\":false,\"cloud\":true,\"speakerSensitivity\":\"low\","
                             "\"cloudNoticeSeen\":true}"));
    EXPECT_EQ(encodeListeningSettings({true, false, MatchSensitivity::high, false}),
              QStringLiteral("{\"denoise\":true,\"cloud\":false,\"speakerSensitivity\":\"high\","
                             "\"cloudNoticeSeen\":false}"));
}

// Three rules show in the cases. A missing key takes its default, and an unknown sensitivity name
// such as "HIGH" falls back to medium while the other keys are kept. A value of the wrong type
// discards the whole document: with "denoise" as "yes", the valid "cloud":true is lost too and
// cloud reads as false.
TEST(ListeningSettingsDocument, ReadsDamagedDocumentsAsTheDefaults) {
    struct Case {
        const char* content;
        ListeningSettings expected;
    };
    const ListeningSettings defaults = kDefaultListeningSettings;
    const Case cases[] = {
        {"{\"cloud\": true}", {true, true, MatchSensitivity::medium, false}},
        {"{\"speakerSensitivity\":\"HIGH\",\"denoise\":false}",
         {false, false, MatchSensitivity::medium, false}},
        {"{\"speakerSensitivity\":2}", defaults},
        {"{\"speakerSensitivity\":\"high\",\"cloudNoticeSeen\":true}",
         {true, false, MatchSensitivity::high, true}},
        {"{\"denoise\":\"yes\",\"cloud\":true}", defaults},
        {"{\"cloud\":1}", defaults},
        {"[true]", defaults},
        {"not json", defaults},
        {"", defaults},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeListeningSettings(QString::fromUtf8(c.content)), c.expected) << c.content;
    }
}

TEST(ListeningSettings, CopyWithKeepsTheNoticeFlagAndNamesItsSensitivity) {
    const ListeningSettings seen{true, false, MatchSensitivity::medium, true};
    // nullopt means keep the present value, so cloud stays false only if it is not named; here
    // cloud is the field left out while the sensitivity changes.
    const ListeningSettings changed = seen.copyWith(true, std::nullopt, MatchSensitivity::high);
    EXPECT_EQ(changed, (ListeningSettings{true, true, MatchSensitivity::high, true}));
    EXPECT_EQ(toString(MatchSensitivity::low), QStringLiteral("MatchSensitivity.low"));
    EXPECT_DOUBLE_EQ(thresholdsOf(MatchSensitivity::high).youThreshold, 0.52);
    EXPECT_DOUBLE_EQ(thresholdsOf(MatchSensitivity::low).unclearThreshold, 0.50);
}

class ListeningSettingsStoreTest : public test::DatabaseTest {
protected:
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
};

TEST_F(ListeningSettingsStoreTest, WritesTheDocumentAndReadsItBack) {
    ListeningSettingsStore store(db, clock);
    // With no row stored yet, reading gives the defaults and not an error.
    EXPECT_EQ(runTask(store.read()), kDefaultListeningSettings);

    runTask(store.write(kDefaultListeningSettings));
    const auto rows = rawQuery(fileOf(QStringLiteral("velvane")),
                               QStringLiteral("select kind, name, content from context_documents"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].readString(QStringLiteral("name")), QStringLiteral("listening"));
    EXPECT_EQ(rows[0].readString(QStringLiteral("content")),
              QStringLiteral("{\"denoise\":true,\"cloud\":false,\"speakerSensitivity\":\"medium\","
                             "\"cloudNoticeSeen\":false}"));

    // Changes the row behind the store's back to a document with two of the four keys. Reading
    // fills in cloud false and medium; the copy then replaces the sensitivity, and the notice flag
    // survives the write.
    rawExecute(fileOf(QStringLiteral("velvane")),
               QStringLiteral("update context_documents set content = "
                              "'{\"cloudNoticeSeen\":true,\"denoise\":false}'"));
    const ListeningSettings stored = runTask(store.read());
    runTask(store.write(stored.copyWith(std::nullopt, std::nullopt, MatchSensitivity::low)));
    EXPECT_EQ(runTask(store.read()),
              (ListeningSettings{false, false, MatchSensitivity::low, true}));
}

TEST(WavBytes, WritesTheHeaderAndLimitedRoundedSamples) {
    const QByteArray wav = wavBytes(std::vector<float>(16000, 0.0f));
    // 16000 samples of two bytes each make 32000, and the header adds 44.
    ASSERT_EQ(wav.size(), 32044);
    EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out the first eight bytes of the file: 32044 - 8 = 32036.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 4), 32036u);
    EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 16000u);
    // Bytes per second: 16000 samples of two bytes for one channel.
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 28), 32000u);
    EXPECT_EQ(qFromLittleEndian<quint16>(wav.constData() + 34), 16u);
    EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
    EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 40), 32000u);

    // 0.00002 * 32767 = 0.66: rounded, not cut towards zero.
    const std::vector<float> samples{1.5f, -1.0f, 0.5f, -2.0f, 0.00002f, -0.00002f, std::nanf("")};
    const QByteArray small = wavBytes(samples);
    std::vector<qint16> written;
    for (qsizetype offset = 44; offset < small.size(); offset += 2) {
        written.push_back(qFromLittleEndian<qint16>(small.constData() + offset));
    }
    // Samples are limited to -1..1 and scaled by 32767, so 1.5 gives 32767 and -2.0 gives -32767,
    // not -32768. 0.5 gives 16383.5, which rounds to 16384, and NaN becomes 0.
    EXPECT_EQ(written, (std::vector<qint16>{32767, -32767, 16384, -32767, 1, -1, 0}));
}

// A cloud transcription the test answers by hand.
struct ManualCloud {
    int calls = 0;
    QByteArray lastWav;
    SharedCompletion reply;
    std::optional<QString> text;

    // The returned function holds a pointer to this object, so the ManualCloud must outlive the
    // gate that calls it.
    CloudGate::Transcribe function() {
        return [this](QByteArray wav, QString prompt) -> QCoro::Task<QString> {
            ++calls;
            lastWav = wav;
            SharedCompletion waiting = reply;
            co_await waiting.wait();
            // Without a text set by the test the prompt comes back, which shows that the gate
            // passed it on. The text is read after the wait, so a test can still set it while the
            // request is open.
            co_return text.value_or(prompt);
        };
    }
};

class CloudGateTest : public ::testing::Test {
protected:
    // Drives one transcription to its end. With answer true the cloud's reply is completed at
    // once; with answer false a request that is still open is pushed past its timeout.
    std::optional<QString> run(const std::shared_ptr<CloudGate>& gate, bool answer) {
        // The outer optional tells whether the gate has finished, the inner one is its result, so
        // "finished with none" differs from "still running".
        auto outcome = std::make_shared<std::optional<std::optional<QString>>>();
        // The lambda object is gone after this statement, so the coroutine takes what it needs as
        // parameters, which live in its own frame, and captures nothing.
        [](std::shared_ptr<CloudGate> gate,
           std::shared_ptr<std::optional<std::optional<QString>>> out) -> QCoro::Task<> {
            *out =
                co_await gate->transcribe(std::vector<float>(160, 0.1f), QStringLiteral("Kafka"));
        }(gate, outcome);
        if (answer) {
            cloud.reply.complete();
        }
        // Either the gate has finished or it is asleep on its timeout. Advancing the clock before
        // the sleep exists would not wake it, hence the wait for pendingSleeps.
        test::waitUntil([&] { return outcome->has_value() || clock->pendingSleeps() > 0; });
        if (!outcome->has_value()) {
            clock->advance(8s);
        }
        EXPECT_TRUE(test::waitUntil([&] { return outcome->has_value(); }));
        return outcome->value_or(std::nullopt);
    }

    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::FakeSleeper> sleeper = std::make_shared<test::FakeSleeper>(clock);
    ManualCloud cloud;
};

TEST_F(CloudGateTest, PassesTheTranscriptAndTheWavBytes) {
    auto gate = std::make_shared<CloudGate>(cloud.function(), clock, sleeper);
    EXPECT_EQ(run(gate, true), std::optional<QString>(QStringLiteral("Kafka")));
    EXPECT_EQ(cloud.lastWav, wavBytes(std::vector<float>(160, 0.1f)));
    EXPECT_EQ(run(gate, true), std::optional<QString>(QStringLiteral("Kafka")));
    EXPECT_EQ(cloud.calls, 2);
}

TEST_F(CloudGateTest, ASlowRequestGivesNoneAfterEightSecondsAndClosesTheGateForAMinute) {
    auto gate = std::make_shared<CloudGate>(cloud.function(), clock, sleeper);
    EXPECT_EQ(run(gate, false), std::nullopt);
    EXPECT_EQ(sleeper->requested(), std::vector<std::chrono::milliseconds>{8000ms});

    cloud.text = QStringLiteral("late");
    cloud.reply.complete();  // the late answer is ignored
    test::processPostedEvents();

    // The minute counts from the timeout: 59 seconds later the gate is closed, and the 2 seconds
    // added below make 61, so it is open again.
    clock->advance(59s);
    EXPECT_EQ(run(gate, true), std::nullopt);
    EXPECT_EQ(cloud.calls, 1);  // no request while closed

    clock->advance(2s);
    // This "late" is the answer to the second request. The text set above is still in place and
    // the reply is already completed.
    EXPECT_EQ(run(gate, true), std::optional<QString>(QStringLiteral("late")));
    EXPECT_EQ(cloud.calls, 2);
}

TEST_F(CloudGateTest, AFailedRequestClosesTheGateToo) {
    int calls = 0;
    auto gate = std::make_shared<CloudGate>(
        [&calls](QByteArray, QString) -> QCoro::Task<QString> {
            ++calls;
            throw LlmException(500, QStringLiteral("down"));
            // Not reached, but a co_return makes the lambda a coroutine, so the exception arrives
            // through the task as it would from a real request.
            co_return QString();
        },
        clock, sleeper);
    EXPECT_EQ(run(gate, false), std::nullopt);
    EXPECT_EQ(gate->blockedUntil(), clock->now() + 60s);
    // The clock has not moved past the closing time, so this call gives none without calling the
    // function again.
    EXPECT_EQ(run(gate, false), std::nullopt);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace tandiq
