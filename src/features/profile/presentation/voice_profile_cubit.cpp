/*
 * Runs the enrolment of a voiceprint and publishes its steps as states. record() claims the
 * microphone, passes its chunks by the meter into the enrolment service and hears back through
 * onEvent(), which hands a finished voiceprint to keep() for storing. serial_ ties these callbacks
 * to their recording: record(), cancel() and close() raise it, so late events of a superseded one
 * fall away. The member coroutines hold the cubit by shared pointer across their waits, while the
 * stream callbacks hold it weakly.
 */
#include "features/profile/presentation/voice_profile_cubit.h"

#include <algorithm>

#include "core/async/detach.h"
#include "core/error/common_failures.h"

namespace tandiq {
namespace {

// Both arguments are taken by value, so they live in the coroutine frame until the stop has
// completed, even when the lambda that started it is gone.
QCoro::Task<> releaseAfter(QCoro::Task<> stopping, MicrophoneUse::EnrolmentClaim claim) {
    co_await std::move(stopping);
    claim.reset();
}

// The microphone's chunks for one enrolment, each shown to `meter` first. The
// claim stays held until the capture has really stopped (the plug-in
// answered its stop), so live listening never starts on a microphone whose
// stop is still on its way.
Stream<PcmChunk> claimedMicrophone(std::shared_ptr<MicCaptureService> microphone,
                                   MicrophoneUse::EnrolmentClaim claim,
                                   std::function<void(const PcmChunk&)> meter) {
    // Shared by the two lambdas below: the first stores the microphone reading once it is
    // listening, the second looks it up to cancel it.
    auto capture = std::make_shared<WeakSubscription>();
    auto held = std::make_shared<MicrophoneUse::EnrolmentClaim>(std::move(claim));
    return relayStream<PcmChunk>(
        false,
        [microphone, meter, capture](StreamSink<PcmChunk> sink) {
            Subscription reading = microphone->capture().listen(
                [sink, meter](const PcmChunk& chunk) {
                    meter(chunk);
                    sink.add(chunk);
                },
                [sink](std::exception_ptr error) { sink.addError(std::move(error)); },
                [sink] { sink.close(); });
            *capture = WeakSubscription(reading);
            return reading;
        },
        [capture, held] {
            // The exchange moves the claim out of held into the detached task, so its release
            // waits for the microphone's stop and not for the destruction of these lambdas.
            detach(releaseAfter(capture->lock().cancel(), std::exchange(*held, {})));
        });
}

}  // namespace

std::shared_ptr<VoiceProfileCubit> VoiceProfileCubit::create(Services services) {
    return std::shared_ptr<VoiceProfileCubit>(new VoiceProfileCubit(std::move(services)));
}

VoiceProfileCubit::VoiceProfileCubit(Services services)
    : Cubit(VoiceProfileState{}), services_(std::move(services)) {}

// The edit works on a copy, which is then emitted whole. After closing, it is dropped, so a
// coroutine that resumes late may still call this.
void VoiceProfileCubit::change(const std::function<void(VoiceProfileState&)>& edit) {
    if (isClosed()) {
        return;
    }
    VoiceProfileState next = state();
    edit(next);
    emit(std::move(next));
}

QCoro::Task<> VoiceProfileCubit::load() {
    // Keeps the cubit alive across the waits below, even if its last outside owner lets go
    // meanwhile.
    const auto self = sharedFromThis<VoiceProfileCubit>();
    ListeningSettings settings;
    std::optional<StoredVoiceprint> stored;
    try {
        // Both reads must succeed before anything is published, so a failure of the second never
        // shows the stored sensitivity beside a step that is still loading.
        settings = co_await services_.settings->read();
        stored = co_await services_.voiceprints->read();
    } catch (...) {
        // The card keeps its progress bar.
        co_return;
    }
    const bool available = services_.speakerId->available();
    change([&](VoiceProfileState& s) {
        // An unavailable service wins over a stored voiceprint, though createdAt is filled in
        // either way.
        s.step = !available ? VoiceStep::unavailable : stored ? VoiceStep::ready : VoiceStep::none;
        s.createdAt = stored ? std::optional<QDateTime>(stored->createdAt) : std::nullopt;
        s.sensitivity = settings.sensitivity;
    });
}

void VoiceProfileCubit::askConsent() {
    change([](VoiceProfileState& s) {
        s.step = VoiceStep::consent;
        s.problem.reset();
        s.error.reset();
    });
}

void VoiceProfileCubit::record() {
    if (isClosed() || state().step == VoiceStep::recording) {
        return;
    }
    // Both read the one microphone: never record while live assist listens.
    if (services_.microphoneUse->liveListening()) {
        fail(QString::fromUtf8(kLiveListening));
        return;
    }
    // An earlier enrolment may still be held here, for example while its step is processing. Its
    // cancel runs detached, and the raised serial keeps its remaining events out of the new
    // recording.
    if (enrolment_) {
        detach(enrolment_->cancel());
    }
    const quint64 serial = ++serial_;
    claim_ = services_.microphoneUse->claimForEnrolment();
    // The service is handed this completion below; finish() completes it to end the reading early.
    stop_ = SharedCompletion();
    meterLevel_ = 0;
    change([](VoiceProfileState& s) {
        s.step = VoiceStep::recording;
        s.speechSeconds = 0;
        s.totalSeconds = 0;
        s.level = 0;
        s.started = false;
        s.problem.reset();
        s.error.reset();
        s.justSaved = false;
    });
    // The cubit owns the subscription made below, so a shared pointer in its callbacks could close
    // a cycle that keeps both alive.
    const std::weak_ptr<VoiceProfileCubit> weak = sharedFromThis<VoiceProfileCubit>();
    Stream<PcmChunk> audio =
        claimedMicrophone(services_.microphone, claim_, [weak](const PcmChunk& chunk) {
            if (const auto self = weak.lock()) {
                self->meter(chunk);
            }
        });
    enrolment_ = services_.speakerId->enroll(std::move(audio), *stop_)
                     .listen(
                         [weak, serial](const EnrollEvent& event) {
                             if (const auto self = weak.lock()) {
                                 self->onEvent(serial, event);
                             }
                         },
                         [weak, serial](std::exception_ptr error) {
                             // fail() knows no serial, so the check sits here; without it a late
                             // error of an older recording would mark the current one as failed.
                             const auto self = weak.lock();
                             if (self && self->serial_ == serial) {
                                 self->fail(unknownFailureOf(std::move(error)).message());
                             }
                         },
                         [weak, serial] {
                             if (const auto self = weak.lock()) {
                                 self->forgetEnrolment(serial);
                             }
                         });
}

// Runs when the enrolment's stream ends by itself. Without the serial check, the end of an older
// stream would drop the subscription, stop signal and microphone claim of the recording that
// followed it.
void VoiceProfileCubit::forgetEnrolment(quint64 serial) {
    if (serial_ != serial) {
        return;
    }
    enrolment_.reset();
    stop_.reset();
    claim_.reset();
}

void VoiceProfileCubit::meter(const PcmChunk& chunk) {
    // Jumps up to a louder chunk and otherwise falls by a tenth per chunk: from 0.8, a chunk of
    // level 0 gives 0.72 and the next 0.648. It is updated before the interval check, so a short
    // peak between two published levels still leaves its mark.
    meterLevel_ = std::max(pcmLevel(chunk), meterLevel_ * 0.9);
    const Clock::TimePoint now = services_.clock->now();
    if (std::chrono::duration_cast<std::chrono::milliseconds>(now - lastLevelUpdate_) <
        kLevelInterval) {
        return;
    }
    lastLevelUpdate_ = now;
    // A chunk that arrives after the step has left recording changes no state.
    if (state().step == VoiceStep::recording) {
        const double level = meterLevel_;
        change([level](VoiceProfileState& s) { s.level = level; });
    }
}

void VoiceProfileCubit::onEvent(quint64 serial, const EnrollEvent& event) {
    if (isClosed() || serial != serial_) {
        return;
    }
    if (std::holds_alternative<EnrollStarted>(event)) {
        change([](VoiceProfileState& s) { s.started = true; });
    } else if (const auto* progress = std::get_if<EnrollProgress>(&event)) {
        change([progress](VoiceProfileState& s) {
            s.speechSeconds = progress->speechSeconds;
            s.totalSeconds = progress->totalSeconds;
            // Either amount is enough: 30 seconds of speech within 40 of audio moves on, and so do
            // 12 seconds of speech within 75.
            if (progress->speechSeconds >= kEnoughSpeechSeconds ||
                progress->totalSeconds >= kEnoughAudioSeconds) {
                s.step = VoiceStep::processing;
            }
        });
    } else if (const auto* done = std::get_if<EnrollDone>(&event)) {
        // Storing has to wait, which this callback cannot, so it runs detached. The voiceprint is
        // copied into the coroutine, as event is only a reference.
        detach(keep(serial, done->voiceprint));
    } else if (const auto* rejected = std::get_if<EnrollRejected>(&event)) {
        change([rejected](VoiceProfileState& s) {
            s.step = VoiceStep::rejected;
            s.problem = rejected->problem;
        });
    }
}

QCoro::Task<> VoiceProfileCubit::keep(quint64 serial, std::vector<float> voiceprint) {
    const auto self = sharedFromThis<VoiceProfileCubit>();
    try {
        const StoredVoiceprint stored = co_await services_.voiceprints->save(std::move(voiceprint));
        // Compared after the save, because the serial may have moved on during the wait.
        const bool current = serial == serial_;
        change([&stored, current](VoiceProfileState& s) {
            s.createdAt = stored.createdAt;
            s.justSaved = true;
            // Cancelled while it was being stored (or a new recording has
            // begun): the voiceprint is stored all the same, and listening
            // uses it, so the card shows it; a running step stays.
            if (current || s.step == VoiceStep::none) {
                s.step = VoiceStep::ready;
            }
        });
    } catch (...) {
        // The failed save of a superseded recording stays silent, as its error would replace the
        // step that is now shown.
        if (serial == serial_) {
            fail(unknownFailureOf(std::current_exception()).message());
        }
    }
}

void VoiceProfileCubit::fail(QString error) {
    change([&error](VoiceProfileState& s) {
        s.step = VoiceStep::failed;
        s.error = std::move(error);
    });
}

void VoiceProfileCubit::finish() {
    if (isClosed() || state().step != VoiceStep::recording) {
        return;
    }
    // The subscription in enrolment_ is kept, unlike in cancel(), because the finished voiceprint
    // still arrives through it.
    if (stop_) {
        stop_->complete();
        stop_.reset();
    }
    change([](VoiceProfileState& s) { s.step = VoiceStep::processing; });
}

QCoro::Task<> VoiceProfileCubit::cancel() {
    const auto self = sharedFromThis<VoiceProfileCubit>();
    ++serial_;  // whatever the cancelled enrolment still sends is ignored
    // Taken out of the member before the wait, so a second cancel() in the meantime finds nothing
    // left to cancel.
    std::optional<Subscription> running = std::exchange(enrolment_, std::nullopt);
    stop_.reset();
    if (running) {
        co_await running->cancel();
    }
    claim_.reset();
    change([](VoiceProfileState& s) {
        // Recording leaves createdAt alone, so its presence tells whether there is a stored
        // profile to go back to.
        s.step = s.createdAt ? VoiceStep::ready : VoiceStep::none;
        s.problem.reset();
        s.error.reset();
    });
}

QCoro::Task<> VoiceProfileCubit::deleteVoiceprint() {
    const auto self = sharedFromThis<VoiceProfileCubit>();
    try {
        co_await services_.voiceprints->remove();
    } catch (...) {
        co_return;  // the card keeps showing the profile
    }
    change([](VoiceProfileState& s) {
        s.step = VoiceStep::none;
        s.createdAt.reset();
        s.justSaved = false;
    });
}

QCoro::Task<> VoiceProfileCubit::setSensitivity(MatchSensitivity sensitivity) {
    const auto self = sharedFromThis<VoiceProfileCubit>();
    // Shown before it is stored, so the choice appears without waiting for the write.
    change([sensitivity](VoiceProfileState& s) { s.sensitivity = sensitivity; });
    try {
        co_await services_.settings->change(std::nullopt, std::nullopt, sensitivity);
    } catch (...) {
        // The choice stays shown; listening keeps the stored one.
    }
}

// Goes the way of cancel() up to the release of the claim, then closes the states where cancel()
// would publish a step.
QCoro::Task<> VoiceProfileCubit::close() {
    const auto self = sharedFromThis<VoiceProfileCubit>();
    ++serial_;
    std::optional<Subscription> running = std::exchange(enrolment_, std::nullopt);
    stop_.reset();
    if (running) {
        co_await running->cancel();
    }
    claim_.reset();
    closeStates();
}

}  // namespace tandiq
