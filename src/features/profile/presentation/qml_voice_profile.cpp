/*
 * Turns the voice holder's state into values that QML can bind to, and forwards the card's actions
 * to the holder. A new state passes through show, which stores it and then emits profileChanged,
 * recordingChanged, both or neither, depending on which fields differ. The getters compute their
 * results from that stored copy. Actions return nothing to QML, so their effect is seen through a
 * later state.
 */
#include "features/profile/presentation/qml_voice_profile.h"

#include <algorithm>
#include <cmath>

#include "core/async/detach.h"

namespace tandiq::qml {
namespace {

// Below this level, after the first seconds, the meter warns of a quiet mic;
// above the other, of a loud one.
constexpr double kQuietLevel = 0.01;
constexpr double kQuietAfterSeconds = 3;
constexpr double kLoudLevel = 0.5;
// A level of 0.1 fills half the bar (0.1 * 5 = 0.5); from 0.2 upwards the bar is full.
constexpr double kMeterGain = 5;

}  // namespace

VoiceProfile::VoiceProfile(std::shared_ptr<VoiceProfileCubit> cubit, QObject* parent)
    : VisitViewModel(parent),
      binding_(std::move(cubit), [this](const VoiceProfileState& state) { show(state); }),
      shown_(binding_.state()) {}

QCoro::Task<> VoiceProfile::closeVisit() {
    // Held here: the page may delete this view model while the holder closes.
    const std::shared_ptr<VoiceProfileCubit> holder = binding_.cubitPtr();
    co_await holder->close();
}

void VoiceProfile::show(const VoiceProfileState& state) {
    // The new state is stored before a signal goes out, because bindings read the getters again
    // during the emit and must find the new values.
    const VoiceProfileState before = std::exchange(shown_, state);
    if (before.step != state.step || before.createdAt != state.createdAt ||
        before.justSaved != state.justSaved || before.sensitivity != state.sensitivity ||
        before.problem != state.problem || before.error != state.error) {
        Q_EMIT profileChanged();
    }
    // Kept apart from the group above, so a change of level or seconds alone does not make QML
    // read the step, dates and error again.
    if (before.started != state.started || before.speechSeconds != state.speechSeconds ||
        before.totalSeconds != state.totalSeconds || before.level != state.level) {
        Q_EMIT recordingChanged();
    }
}

VoiceProfile::Step VoiceProfile::step() const {
    switch (shown_.step) {
        case VoiceStep::loading:
            return Loading;
        case VoiceStep::unavailable:
            return Unavailable;
        case VoiceStep::none:
            return None;
        case VoiceStep::ready:
            return Ready;
        case VoiceStep::consent:
            return Consent;
        case VoiceStep::recording:
            return Recording;
        case VoiceStep::processing:
            return Processing;
        case VoiceStep::rejected:
            return Rejected;
        case VoiceStep::failed:
            return Failed;
    }
    // Reached only for a value outside the listed cases; leaving out a default lets compilers warn
    // when a new step is not handled.
    return Loading;
}

VoiceProfile::Sensitivity VoiceProfile::sensitivity() const {
    switch (shown_.sensitivity) {
        case MatchSensitivity::low:
            return Low;
        case MatchSensitivity::medium:
            return Medium;
        case MatchSensitivity::high:
            return High;
    }
    return Medium;
}

VoiceProfile::Problem VoiceProfile::problem() const {
    if (!shown_.problem) {
        return NoProblem;
    }
    switch (*shown_.problem) {
        case EnrollProblem::tooShort:
            return TooShort;
        case EnrollProblem::tooQuiet:
            return TooQuiet;
        case EnrollProblem::tooNoisy:
            return TooNoisy;
        case EnrollProblem::tooLoud:
            return TooLoud;
        case EnrollProblem::inconsistent:
            return Inconsistent;
    }
    return NoProblem;
}

// Rounds to the nearest second, so 2.4 shows as 2 and 2.5 as 3; canFinish compares the unrounded
// value.
int VoiceProfile::speechSeconds() const {
    return static_cast<int>(std::lround(shown_.speechSeconds));
}

int VoiceProfile::totalSeconds() const {
    return static_cast<int>(std::lround(shown_.totalSeconds));
}

double VoiceProfile::progress() const {
    return std::clamp(shown_.speechSeconds / VoiceProfileCubit::kEnoughSpeechSeconds, 0.0, 1.0);
}

double VoiceProfile::meter() const {
    return std::clamp(shown_.level * kMeterGain, 0.0, 1.0);
}

// Both comparisons are strict: a level of 0.005 gives no warning at exactly 3 seconds, but does at
// 4.
bool VoiceProfile::tooQuiet() const {
    return shown_.level < kQuietLevel && shown_.totalSeconds > kQuietAfterSeconds;
}

bool VoiceProfile::tooLoud() const {
    return shown_.level > kLoudLevel;
}

// Has its own threshold, apart from the one progress divides by, so a full bar is not the
// condition.
bool VoiceProfile::canFinish() const {
    return shown_.speechSeconds >= VoiceProfileCubit::kFinishableSpeechSeconds;
}

void VoiceProfile::askConsent() {
    cubit().askConsent();
}

void VoiceProfile::record() {
    cubit().record();
}

void VoiceProfile::finish() {
    cubit().finish();
}

void VoiceProfile::cancel() {
    // The task is handed to detach because a call from QML has nothing that could await it.
    detach(cubit().cancel());
}

void VoiceProfile::deleteVoiceprint() {
    detach(cubit().deleteVoiceprint());
}

void VoiceProfile::setSensitivity(Sensitivity sensitivity) {
    // A value other than Low or High falls to medium, the same fallback that sensitivity() uses.
    const MatchSensitivity value = sensitivity == Low    ? MatchSensitivity::low
                                   : sensitivity == High ? MatchSensitivity::high
                                                         : MatchSensitivity::medium;
    detach(cubit().setSensitivity(value));
}

}  // namespace tandiq::qml
