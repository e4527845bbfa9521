/*
 * Checks the path from speech samples to a stored voiceprint and on to a match. Samples become
 * embeddings compared by direction; an embedding is then written as a JSON document, kept in the
 * secret store under a key built from the current database name, and read back. The store tests
 * share a fixture with a temporary folder and a fake clock, and they switch accounts by assigning
 * its database name. Missing or damaged data is expected to read as an empty result.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "core/async/local_time.h"
#include "core/services/secret_store/device_secret_store.h"
#include "core/services/speaker_id/speaker_embedder.h"
#include "core/services/speaker_id/voice_profile.h"
#include "core/services/speaker_id/voiceprint_store.h"
#include "speech_test_files.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq {
namespace {

TEST(VoiceprintMath, CosineNormalisedAndAverage) {
    // Vectors of different lengths score 0, although their shared leading part is identical here.
    // Zero and empty vectors also score 0, where a plain division by the lengths would give NaN.
    EXPECT_DOUBLE_EQ(cosine({1, 0}, {1, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(cosine({0, 0}, {1, 1}), 0.0);
    EXPECT_DOUBLE_EQ(cosine({}, {}), 0.0);
    EXPECT_NEAR(cosine({1, 1}, {2, 2}), 1.0, 1e-12);
    EXPECT_NEAR(cosine({1, 0}, {0, 3}), 0.0, 1e-12);
    // A zero vector has no direction and comes back unchanged. For {3, 4} the length is 5, which
    // gives 0.6 and 0.8.
    EXPECT_EQ(normalized({0, 0, 0}), (Embedding{0, 0, 0}));
    EXPECT_EQ(normalized({3, 4}), (Embedding{0.6f, 0.8f}));
    EXPECT_TRUE(averageVoiceprint({}).empty());
    // Each embedding counts by its direction, not its length.
    const Embedding average = averageVoiceprint({{10, 0}, {0, 1}});
    // The inputs scale to (1, 0) and (0, 1), so their mean (0.5, 0.5) rescales to about 0.707
    // each. Averaging the raw values would give (5, 0.5) and let the first one dominate.
    EXPECT_NEAR(average[0], std::sqrt(0.5), 1e-6);
    EXPECT_NEAR(average[1], std::sqrt(0.5), 1e-6);
}

TEST(SpeakerEmbedder, SimilarityNeedsOneSecondAndTheModel) {
    const test::ModelsFolder models({.speaker = true});
    const auto embedder = SpeakerEmbedder::load(models.path());
    ASSERT_TRUE(embedder);
    const std::vector<float> speech = test::spokenSamples(u"The weather is lovely today."_qs);
    // The slices below take the first 16000 samples, so shorter speech must stop the test before
    // the iterators run past the end.
    ASSERT_GE(speech.size(), 16000u);
    const Embedding voiceprint = embedder->embed(speech);
    EXPECT_EQ(voiceprint.size(), 32u);

    const std::vector<float> oneSecond(speech.begin(), speech.begin() + 16000);
    const std::vector<float> tooShort(speech.begin(), speech.begin() + 15999);
    // One sample short of a second gives no score at all, which callers can tell apart from a low
    // similarity.
    EXPECT_FALSE(embedder->similarity(tooShort, voiceprint).has_value());
    ASSERT_TRUE(embedder->similarity(oneSecond, voiceprint).has_value());
    EXPECT_NEAR(*embedder->similarity(oneSecond, voiceprint),
                cosine(embedder->embed(oneSecond), voiceprint), 1e-9);

    // A folder made without the speaker option yields a null embedder. The temporary folder lives
    // until the end of the full expression, so it still exists while load runs.
    EXPECT_EQ(SpeakerEmbedder::load(test::ModelsFolder().path()), nullptr);
}

TEST(SpeakerEmbedder, VoiceprintOfWholeThreeSecondWindows) {
    const test::ModelsFolder models({.speaker = true});
    const auto embedder = SpeakerEmbedder::load(models.path());
    std::vector<float> speech;
    while (speech.size() < 5 * 16000) {
        const auto more = test::spokenSamples(u"Reading aloud for the voice profile."_qs);
        speech.insert(speech.end(), more.begin(), more.end());
    }
    // Five seconds hold one whole window of 48000 samples; the remaining 32000 must not influence
    // the voiceprint, which is why it is compared with the first window alone.
    speech.resize(5 * 16000);
    const auto [consistency, voiceprint] = embedder->voiceprintOf(speech);
    const std::vector<float> firstWindow(speech.begin(), speech.begin() + 48000);
    EXPECT_NEAR(consistency, 1.0, 1e-6);  // one window: it is its own average
    const Embedding expected = normalized(embedder->embed(firstWindow));
    ASSERT_EQ(voiceprint.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(voiceprint[i], expected[i], 1e-6);
    }

    // About 46400 samples are less than one window, so there is nothing to average: consistency is
    // 0 and the voiceprint is empty.
    speech.resize(static_cast<size_t>(2.9 * 16000));
    const auto [none, empty] = embedder->voiceprintOf(speech);
    EXPECT_EQ(none, 0.0);
    EXPECT_TRUE(empty.empty());
}

TEST(StoredVoiceprint, EncodesItsDocumentInOrderAndReadsItBack) {
    const StoredVoiceprint voiceprint{{1.0f, -0.5f},
                                      QDateTime(QDate(2025, 3, 7), QTime(14, 5, 9, 120)),
                                      u"nemo_en_titanet_small"_qs};
    const QString text = voiceprint.encode();
    // The text is compared exactly, so key order, the milliseconds and the date without a zone
    // suffix are all part of the stored format. Two floats take eight bytes, hence twelve base64
    // characters including one pad.
    EXPECT_EQ(text,
              u"{\"v\":1,\"model\":\"nemo_en_titanet_small\","
              u"\"createdAt\":\"2025-03-07T14:05:09.120\",\"embedding\":\"AACAPwAAAL8=\"}"_qs);
    EXPECT_EQ(StoredVoiceprint::decode(text), voiceprint);
}

TEST(StoredVoiceprint, DamagedDocumentsReadAsNone) {
    // The placeholders carry no quotes, so a case can put a value of the wrong JSON type, such as
    // [1,2], where a string belongs.
    const QString valid = u"{\"v\":%1,\"model\":\"m\",\"createdAt\":%2,\"embedding\":%3}"_qs;
    struct Case {
        QString text;
        bool readable;
    };
    // Version 2 and a date with microseconds still read. "AACAPwAA" is valid base64 but decodes to
    // six bytes, which is not a whole number of four-byte floats. The failing cases dated without
    // a fraction also have a bad embedding, so they don't show how such a date is treated.
    const std::vector<Case> cases = {
        {valid.arg(u"1"_qs, u"\"2025-03-07T14:05:09.120\""_qs, u"\"AACAPwAAAL8=\""_qs), true},
        {valid.arg(u"2"_qs, u"\"2025-03-07T14:05:09.120123\""_qs, u"\"AACAPw==\""_qs), true},
        {valid.arg(u"1"_qs, u"\"2025-03-07T14:05:09.120\""_qs, u"\"AACAPwAA\""_qs), false},
        {valid.arg(u"1"_qs, u"\"yesterday\""_qs, u"\"AACAPw==\""_qs), false},
        {valid.arg(u"1"_qs, u"\"2025-03-07T14:05:09\""_qs, u"\"not base64!\""_qs), false},
        {valid.arg(u"1"_qs, u"\"2025-03-07T14:05:09\""_qs, u"[1,2]"_qs), false},
        {valid.arg(u"1"_qs, u"\"2025-03-07T14:05:09\""_qs, u"\"\""_qs), false},
        {u"[1]"_qs, false},
        {u"{"_qs, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StoredVoiceprint::decode(c.text).has_value(), c.readable) << c.text.toStdString();
    }
}

class VoiceprintStoreTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so secrets and clock must stay above store,
    // which receives both.
    QTemporaryDir folder;
    std::shared_ptr<SecretStore> secrets = std::make_shared<DeviceSecretStore>(
        std::make_shared<test::TestSecretCipher>(), [this] { return folder.path(); });
    // The store gets this name through a lambda, so a new value takes effect on the next call
    // without rebuilding the store.
    QString database = u"velvane"_qs;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<VoiceprintStore> store = std::make_shared<VoiceprintStore>(
        secrets, [this] { return database; }, clock);
};

TEST_F(VoiceprintStoreTest, EachDatabaseHasItsOwnVoiceprint) {
    EXPECT_FALSE(test::runTask(store->read()).has_value());
    const StoredVoiceprint saved = test::runTask(store->save({0.25f, 0.5f}));
    EXPECT_EQ(saved.model, u"nemo_en_titanet_small"_qs);
    // Equality relies on the fake clock standing still between the save and this second reading.
    EXPECT_EQ(saved.createdAt, localNowMillis(*clock)) << "stamped by the store's clock";
    EXPECT_EQ(store->key(), u"voiceprint.velvane"_qs);
    const auto read = test::runTask(store->read());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->embedding, (Embedding{0.25f, 0.5f}));

    database = u"velvane_u_1234"_qs;  // signed in as another account
    // The key now ends in the new name, so the first voiceprint is out of reach but not
    // overwritten, as the read after switching back proves.
    EXPECT_FALSE(test::runTask(store->read()).has_value());
    test::runTask(store->save({1.0f}));
    EXPECT_EQ(test::runTask(store->read())->embedding, Embedding{1.0f});

    database = u"velvane"_qs;  // signed out again
    EXPECT_EQ(test::runTask(store->read())->embedding, (Embedding{0.25f, 0.5f}));
    test::runTask(store->remove());
    EXPECT_FALSE(test::runTask(store->read()).has_value());
}

TEST_F(VoiceprintStoreTest, AnotherModelsVoiceprintReadsAsNone) {
    const StoredVoiceprint other{{1.0f}, QDateTime::currentDateTime(), u"ecapa"_qs};
    // Writing through the secret store bypasses save, which would stamp the store's own model
    // name. The document itself is well formed, so the model name is what makes it read as none.
    test::runTask(secrets->write(store->key(), other.encode()));
    EXPECT_FALSE(test::runTask(store->read()).has_value());
}

TEST_F(VoiceprintStoreTest, MatchNeedsTheModelAndAVoiceprint) {
    // The profile's lambda holds a reference to this flag, so it is declared first and outlives
    // the profile; changing it later alters the next match.
    bool available = true;
    DeviceVoiceProfile profile(
        store, []() -> QCoro::Task<MatchSensitivity> { co_return MatchSensitivity::high; },
        [&available] { return available; });
    EXPECT_FALSE(test::runTask(profile.match()).has_value());

    test::runTask(store->save({0.5f, 0.5f}));
    const auto match = test::runTask(profile.match());
    ASSERT_TRUE(match.has_value());
    EXPECT_EQ(match->embedding, (Embedding{0.5f, 0.5f}));
    EXPECT_EQ(match->sensitivity, MatchSensitivity::high);

    available = false;  // the speaker model was removed
    // The voiceprint is still stored, so the missing model alone prevents the match.
    EXPECT_FALSE(test::runTask(profile.match()).has_value());
}

}  // namespace
}  // namespace tandiq
