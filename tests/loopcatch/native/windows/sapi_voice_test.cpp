// The SAPI voice's own logic over a scripted SAPI: creation and its failure
// text, the OneCore voice choice and its silent failures, the speak flags and
// text conversion, silencing and the speaking test. Wine implements neither
// speech nor OneCore voices, so this is where those paths are checked.
#include "loopcatch/native/windows/sapi_voice.h"

#include <gtest/gtest.h>

#include <sperror.h>

#include "fake_sapi.h"

namespace loopcatch {
namespace {

using testing::FakeSapi;

// Builds the voice over the fake and expects no failure text. A failed expectation does not stop
// the test, so tests that depend on the voice also check it for null. The voice uses the fakes
// inside sapi, so each test declares sapi first and thereby destroys it last.
std::unique_ptr<SpeechVoice> createVoice(FakeSapi& sapi) {
    VoiceCreation created = SapiVoice::Create(sapi.com());
    EXPECT_EQ(created.failure, "");
    // The move is explicit because voice is a member of a local variable: returning it plainly
    // would count as a copy, which a unique_ptr does not allow.
    return std::move(created.voice);
}

TEST(SapiVoice, FlagsAreAsynchronousPurgeBeforeSpeakAndNotXml) {
    // 0x13 is 0x01 for asynchronous, 0x02 for purge before speak and 0x10 for not XML. Silencing
    // uses the first two only, which gives 3.
    EXPECT_EQ(SapiVoice::kSpeakFlags, 0x13u);
    EXPECT_EQ(SapiVoice::kSilenceFlags, 3u);
}

TEST(SapiVoice, FailedCreationGivesTheSpVoiceStepText) {
    FakeSapi sapi;
    sapi.voiceCreation = REGDB_E_CLASSNOTREG;
    const VoiceCreation created = SapiVoice::Create(sapi.com());
    EXPECT_EQ(created.voice, nullptr);
    EXPECT_EQ(created.failure, "SpVoice failed (0x80040154)");
    EXPECT_EQ(sapi.createdClasses.size(), 1u) << "no voice choice without a voice";
}

TEST(SapiVoice, ChoosesTheFirstOneCoreVoiceForEnglishIndiaFemaleFirst) {
    FakeSapi sapi;
    auto voice = createVoice(sapi);
    ASSERT_NE(voice, nullptr);
    ASSERT_EQ(sapi.createdClasses.size(), 2u);
    EXPECT_TRUE(IsEqualCLSID(sapi.createdClasses[0], __uuidof(SpVoice)));
    EXPECT_TRUE(IsEqualCLSID(sapi.createdClasses[1], __uuidof(SpObjectTokenCategory)));
    EXPECT_EQ(sapi.createContexts[0], static_cast<DWORD>(CLSCTX_ALL));
    EXPECT_EQ(sapi.categoryId, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Speech_OneCore\\Voices");
    EXPECT_FALSE(sapi.createCategory);
    EXPECT_EQ(sapi.requiredAttributes, L"Language=4009");
    EXPECT_EQ(sapi.optionalAttributes, L"Gender=Female");
    EXPECT_EQ(sapi.chosenToken, static_cast<ISpObjectToken*>(&sapi.token));
    // The category, enumeration and token must be given back once the choice is made; the
    // reference to the voice is not examined here.
    EXPECT_TRUE(sapi.onlyTheVoiceHeld());
    EXPECT_FALSE(sapi.rateOrVolumeSet);
}

TEST(SapiVoice, AnyFailureOfTheChoiceKeepsTheDefaultVoiceSilently) {
    // result points to a member of FakeSapi, so one loop can make a different step fail in each
    // case.
    struct ChoiceCase {
        const char* name;
        HRESULT FakeSapi::*result;
        HRESULT code;
    };
    // S_FALSE passes a FAILED check, so the fourth case catches code that would take the null
    // token for a found voice.
    const ChoiceCase cases[] = {
        {"no category", &FakeSapi::categoryCreation, REGDB_E_CLASSNOTREG},
        {"no OneCore voices", &FakeSapi::setIdResult, SPERR_NOT_FOUND},
        {"enumeration fails", &FakeSapi::enumTokensResult, E_FAIL},
        {"no English (India) voice", &FakeSapi::nextResult, S_FALSE},
        {"next fails", &FakeSapi::nextResult, E_FAIL},
    };
    // createVoice already expects an empty failure text, which is the silent part. The default
    // voice shows in chosenToken staying null while Speak still works.
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSapi sapi;
        // Reads as sapi.*(c.result); the first case sets sapi.categoryCreation to
        // REGDB_E_CLASSNOTREG.
        sapi.*c.result = c.code;
        auto voice = createVoice(sapi);
        ASSERT_NE(voice, nullptr);
        EXPECT_EQ(sapi.chosenToken, nullptr);
        EXPECT_TRUE(sapi.onlyTheVoiceHeld());
        EXPECT_EQ(voice->Speak("Hello"), "");
    }
}

TEST(SapiVoice, SpeaksUtf8TextAsUtf16WithTheFlagsAndNoStreamNumber) {
    FakeSapi sapi;
    auto voice = createVoice(sapi);
    // Covers UTF-8 sequences of two, three and four bytes: C3 AF becomes U+00EF, and F0 9F 98 80
    // becomes U+1F600, which takes two UTF-16 units. The markup has to arrive unchanged.
    EXPECT_EQ(voice->Speak("Na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x93 \xE0\xA4\xA8\xE0\xA4\xAE "
                           "\xF0\x9F\x98\x80 <b>&amp;</b>"),
              "");
    ASSERT_EQ(sapi.speaks.size(), 1u);
    EXPECT_EQ(sapi.speaks[0].text,
              L"Na\u00EFve caf\u00E9 \u2013 \u0928\u092E \U0001F600 <b>&amp;</b>");
    EXPECT_EQ(sapi.speaks[0].flags, 0x13u);
    EXPECT_FALSE(sapi.speaks[0].streamNumberAsked);
}

TEST(SapiVoice, EmptyTextIsSpokenAsAnEmptyString) {
    FakeSapi sapi;
    auto voice = createVoice(sapi);
    // Empty text must arrive as a pointer to an empty string, because a null pointer is what
    // StopSpeaking sends.
    EXPECT_EQ(voice->Speak(""), "");
    ASSERT_EQ(sapi.speaks.size(), 1u);
    EXPECT_FALSE(sapi.speaks[0].nullText);
    EXPECT_EQ(sapi.speaks[0].text, L"");
}

TEST(SapiVoice, FailedSpeakGivesTheSpeakStepText) {
    FakeSapi sapi;
    sapi.speakResult = E_NOTIMPL;
    auto voice = createVoice(sapi);
    // The number is E_NOTIMPL in hexadecimal. Creation still succeeds, as only Speak is scripted
    // to fail.
    EXPECT_EQ(voice->Speak("Hello"), "ISpVoice::Speak failed (0x80004001)");
}

TEST(SapiVoice, StopSpeakingSpeaksNothingWithPurge) {
    FakeSapi sapi;
    sapi.speakResult = E_FAIL;  // ignored
    auto voice = createVoice(sapi);
    // Null text with the purge flag drops pending speech without queuing anything new.
    voice->StopSpeaking();
    ASSERT_EQ(sapi.speaks.size(), 1u);
    EXPECT_TRUE(sapi.speaks[0].nullText);
    EXPECT_EQ(sapi.speaks[0].flags, 3u);
}

TEST(SapiVoice, SpeakingMeansTheZeroWaitReturnedSFalse) {
    // S_FALSE means the wait timed out with speech still going on. Error codes have to read as not
    // speaking, just like S_OK.
    const std::pair<HRESULT, bool> cases[] = {
        {S_FALSE, true}, {S_OK, false}, {E_NOTIMPL, false}, {E_FAIL, false}};
    for (const auto& [result, speaking] : cases) {
        FakeSapi sapi;
        sapi.waitResult = result;
        auto voice = createVoice(sapi);
        EXPECT_EQ(voice->IsSpeaking(), speaking) << std::hex << result;
        // Exactly one wait with a timeout of 0, so asking does not block the caller.
        EXPECT_EQ(sapi.waits, std::vector<ULONG>{0});
    }
}

TEST(SapiVoice, ReleasesTheVoiceWithThePlugInsVoiceSlot) {
    FakeSapi sapi;
    auto voice = createVoice(sapi);
    // A count of 1 shows that creation left no extra reference behind; destroying the wrapper must
    // then bring it to 0.
    EXPECT_EQ(sapi.voice.references(), 1);
    voice.reset();
    EXPECT_EQ(sapi.voice.references(), 0);
}

TEST(Utf8ToUtf16, NeverGivesAnEmptyBuffer) {
    // The terminator is part of the returned string itself: an empty input gives one unit and "ab"
    // gives three.
    EXPECT_EQ(utf8ToUtf16(""), std::wstring(1, L'\0'));
    EXPECT_EQ(utf8ToUtf16("ab"), std::wstring(L"ab") + L'\0');
}

}  // namespace
}  // namespace loopcatch
