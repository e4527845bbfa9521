#include "features/profile/presentation/qml_voice_profile.h"

#include <QQmlEngine>
#include <QQmlInfo>
#include <algorithm>
#include <cmath>

#include "core/async/detach.h"
#include "core/di/service_scope.h"

namespace tandiq::qml {
namespace {

// Below this level, after the first seconds, the meter warns of a quiet mic;
// above the other, of a loud one.
constexpr double kQuietLevel = 0.01;
constexpr double kQuietAfterSeconds = 3;
constexpr double kLoudLevel = 0.5;
constexpr double kMeterGain = 5;

}  // namespace

VoiceProfile::VoiceProfile(QObject* parent) : QObject(parent) {}

VoiceProfile::VoiceProfile(std::shared_ptr<VoiceProfileCubit> cubit, QObject* parent)
    : QObject(parent) {
    bind(std::move(cubit));
}

VoiceProfile::~VoiceProfile() {
    if (binding_) {
        detach(binding_->cubit().close());
    }
}

void VoiceProfile::componentComplete() {
    if (binding_) {
        return;
    }
    QQmlEngine* engine = qmlEngine(this);
    ServiceScope* scope = engine ? ServiceScope::of(*engine) : nullptr;
    if (!scope || !scope->locator().isRegistered<VoiceProfileCubit>()) {
        // The card then keeps showing that it loads.
        qmlWarning(this) << "VoiceProfile needs a service scope that makes VoiceProfileCubit";
        return;
    }
    std::shared_ptr<VoiceProfileCubit> cubit = scope->locator().get<VoiceProfileCubit>();
    bind(cubit);
    detach(cubit->load());
}

void VoiceProfile::bind(std::shared_ptr<VoiceProfileCubit> cubit) {
    binding_ = std::make_unique<CubitBinding<VoiceProfileCubit>>(
        std::move(cubit), [this](const VoiceProfileState& state) { show(state); });
    show(binding_->state());
}

void VoiceProfile::show(const VoiceProfileState& state) {
    const VoiceProfileState before = std::exchange(shown_, state);
    if (before.step != state.step || before.createdAt != state.createdAt ||
        before.justSaved != state.justSaved || before.sensitivity != state.sensitivity ||
        before.problem != state.problem || before.error != state.error) {
        Q_EMIT profileChanged();
    }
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

bool VoiceProfile::tooQuiet() const {
    return shown_.level < kQuietLevel && shown_.totalSeconds > kQuietAfterSeconds;
}

bool VoiceProfile::tooLoud() const {
    return shown_.level > kLoudLevel;
}

bool VoiceProfile::canFinish() const {
    return shown_.speechSeconds >= VoiceProfileCubit::kFinishableSpeechSeconds;
}

void VoiceProfile::askConsent() {
    if (binding_) {
        binding_->cubit().askConsent();
    }
}

void VoiceProfile::record() {
    if (binding_) {
        binding_->cubit().record();
    }
}

void VoiceProfile::finish() {
    if (binding_) {
        binding_->cubit().finish();
    }
}

void VoiceProfile::cancel() {
    if (binding_) {
        detach(binding_->cubit().cancel());
    }
}

void VoiceProfile::deleteVoiceprint() {
    if (binding_) {
        detach(binding_->cubit().deleteVoiceprint());
    }
}

void VoiceProfile::setSensitivity(Sensitivity sensitivity) {
    if (!binding_) {
        return;
    }
    const MatchSensitivity value = sensitivity == Low    ? MatchSensitivity::low
                                   : sensitivity == High ? MatchSensitivity::high
                                                         : MatchSensitivity::medium;
    detach(binding_->cubit().setSensitivity(value));
}

}  // namespace tandiq::qml
