#pragma once

#include <gtest/gtest.h>
#include <QDateTime>
#include <deque>
#include <memory>

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "core/error/exceptions.h"
#include "core/services/secret_store/device_secret_store.h"
#include "database_fixture.h"
#include "features/profile/presentation/voice_profile_cubit.h"
#include "support/event_loop_helpers.h"
#include "support/fake_clock.h"
#include "support/run_task.h"
#include "test_secret_cipher.h"

namespace tandiq::test {

// A microphone whose chunks the test adds. Its stop can be held back, as the
// plug-in's stop takes a round trip: the capture's cancel then finishes only
// once the test lets it.
class ScriptedMicrophone final : public MicCaptureService {
public:
    Stream<PcmChunk> capture() override {
        ++captures;
        controller = StreamController<PcmChunk>();
        controller.setOnCancel([this]() -> QCoro::Task<> {
            ++stops;
            if (stopHeld) {
                const SharedCompletion release = stopRelease;
                co_await release.wait();
            }
            ++stopped;
        });
        return controller.stream();
    }
    void say(const PcmChunk& chunk) {
        controller.add(chunk);
        processPostedEvents();
    }

    StreamController<PcmChunk> controller;
    int captures = 0;
    int stops = 0;
    int stopped = 0;
    bool stopHeld = false;
    SharedCompletion stopRelease;
};

// The enrolment service under the test's hand: every enrolment reads the
// audio it is given at once and sends the events the test adds.
class ScriptedSpeakerId final : public SpeakerIdService {
public:
    struct Enrolment {
        StreamController<EnrollEvent> events;
        SharedCompletion stop;
        Subscription audio;
        int chunks = 0;
        bool cancelled = false;
    };

    bool available() const override { return hasModel; }

    Stream<EnrollEvent> enroll(Stream<PcmChunk> audio, SharedCompletion stop) override {
        enrolments.push_back(std::make_shared<Enrolment>());
        const std::shared_ptr<Enrolment> enrolment = enrolments.back();
        enrolment->stop = stop;
        enrolment->audio = audio.listen([enrolment](const PcmChunk&) { ++enrolment->chunks; });
        enrolment->events.setOnCancel([enrolment]() -> QCoro::Task<> {
            enrolment->cancelled = true;
            co_await enrolment->audio.cancel();
        });
        return enrolment->events.stream();
    }

    // The enrolment started last. None started fails the test, which then
    // drives an enrolment nobody reads instead of crashing.
    Enrolment& last() {
        if (enrolments.empty()) {
            ADD_FAILURE() << "No enrolment was started.";
            return noEnrolment_;
        }
        return *enrolments.back();
    }
    void send(EnrollEvent event) {
        last().events.add(std::move(event));
        processPostedEvents();
    }
    // The service's last event and its end.
    void end(EnrollEvent event) {
        // Like the service, stops reading without waiting for the stop.
        detach(last().audio.cancel());
        last().events.add(std::move(event));
        last().events.close();
        processPostedEvents();
    }

    bool hasModel = true;
    std::deque<std::shared_ptr<Enrolment>> enrolments;

private:
    Enrolment noEnrolment_;
};

// The voice-profile holder over the scripted microphone and service, the
// real listening settings in a real database and the real voiceprint store
// sealing through the test cipher.
class VoiceWorld : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        settings = std::make_shared<ListeningSettingsStore>(db, clock);
        cubit = makeCubit();
    }
    void TearDown() override {
        runTask(cubit->close());
        DatabaseTest::TearDown();
    }

    std::shared_ptr<VoiceProfileCubit> makeCubit() {
        return VoiceProfileCubit::create(VoiceProfileCubit::Services{
            .speakerId = speakerId,
            .voiceprints = voiceprints,
            .microphone = microphone,
            .settings = settings,
            .microphoneUse = microphoneUse,
            .clock = clock,
        });
    }
    const VoiceProfileState& state() const { return cubit->state(); }
    void load() { runTask(cubit->load()); }
    void record() {
        cubit->record();
        processPostedEvents();
    }
    // A recording whose service is ready and whose microphone flows.
    void recording() {
        cubit->askConsent();
        record();
        speakerId->send(EnrollStarted{});
    }
    static std::vector<float> voiceprintOf(float first) { return {first, 0.5f, -0.25f, 0.125f}; }
    // The time a voiceprint saved now is stamped with.
    QDateTime now() const { return localNowMillis(*clock); }

    // 8:15 PM on Dec 15, 2026, local time, when the test starts.
    std::shared_ptr<FakeClock> clock =
        std::make_shared<FakeClock>(Clock::TimePoint(std::chrono::milliseconds(
            QDateTime(QDate(2026, 12, 15), QTime(20, 15)).toMSecsSinceEpoch())));
    std::shared_ptr<ScriptedMicrophone> microphone = std::make_shared<ScriptedMicrophone>();
    std::shared_ptr<ScriptedSpeakerId> speakerId = std::make_shared<ScriptedSpeakerId>();
    std::shared_ptr<SecretStore> secrets = std::make_shared<DeviceSecretStore>(
        std::make_shared<TestSecretCipher>(), [this] { return folder(); });
    std::shared_ptr<VoiceprintStore> voiceprints = std::make_shared<VoiceprintStore>(
        secrets, [] { return QStringLiteral("velvane"); }, clock);
    std::shared_ptr<ListeningSettingsStore> settings;
    std::shared_ptr<MicrophoneUse> microphoneUse = std::make_shared<MicrophoneUse>();
    std::shared_ptr<VoiceProfileCubit> cubit;
};

}  // namespace tandiq::test
