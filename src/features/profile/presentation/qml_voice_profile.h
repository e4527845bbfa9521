#pragma once

#include <QtQml/qqmlregistration.h>
#include <QDateTime>
#include <QObject>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/profile/presentation/voice_profile_cubit.h"

namespace tandiq::qml {

// The voice profile of one profile-screen visit as QML sees it: the view
// model of the voice card, which the profile page's visit makes over a holder
// of its own and carries in its screen (ProfileScreen::voice). Closing the
// visit closes the holder, which also ends a running recording. Named
// VoiceProfileView in QML, apart from the candidate's voice itself
// (tandiq::VoiceProfile).
class VoiceProfile : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(VoiceProfileView)
    QML_UNCREATABLE("The profile page's visit makes its voice profile")
    // Where the profile stands; which dialog view shows.
    Q_PROPERTY(Step step READ step NOTIFY profileChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(QDateTime createdAt READ createdAt NOTIFY profileChanged)
    Q_PROPERTY(bool justSaved READ justSaved NOTIFY profileChanged)
    Q_PROPERTY(Sensitivity sensitivity READ sensitivity NOTIFY profileChanged)
    // Why the last recording was refused (NoProblem without a refusal).
    Q_PROPERTY(Problem problem READ problem NOTIFY profileChanged)
    // Why the last recording failed; empty without a failure.
    Q_PROPERTY(QString error READ error NOTIFY profileChanged)
    // The running recording.
    Q_PROPERTY(bool started READ started NOTIFY recordingChanged)
    Q_PROPERTY(int speechSeconds READ speechSeconds NOTIFY recordingChanged)
    Q_PROPERTY(int totalSeconds READ totalSeconds NOTIFY recordingChanged)
    // Share of the clear speech wanted, 0 to 1.
    Q_PROPERTY(double progress READ progress NOTIFY recordingChanged)
    // The meter's bar, 0 to 1 (the level magnified five times).
    Q_PROPERTY(double meter READ meter NOTIFY recordingChanged)
    Q_PROPERTY(bool tooQuiet READ tooQuiet NOTIFY recordingChanged)
    Q_PROPERTY(bool tooLoud READ tooLoud NOTIFY recordingChanged)
    // Enough speech for "Done".
    Q_PROPERTY(bool canFinish READ canFinish NOTIFY recordingChanged)

public:
    enum Step {
        Loading,
        Unavailable,
        None,
        Ready,
        Consent,
        Recording,
        Processing,
        Rejected,
        Failed
    };
    Q_ENUM(Step)
    enum Sensitivity { Low, Medium, High };
    Q_ENUM(Sensitivity)
    enum Problem { NoProblem, TooShort, TooQuiet, TooNoisy, TooLoud, Inconsistent };
    Q_ENUM(Problem)

    explicit VoiceProfile(std::shared_ptr<VoiceProfileCubit> cubit, QObject* parent = nullptr);

    Step step() const;
    bool hasProfile() const { return shown_.createdAt.has_value(); }
    QDateTime createdAt() const { return shown_.createdAt.value_or(QDateTime()); }
    bool justSaved() const { return shown_.justSaved; }
    Sensitivity sensitivity() const;
    Problem problem() const;
    QString error() const { return shown_.error.value_or(QString()); }
    bool started() const { return shown_.started; }
    int speechSeconds() const;
    int totalSeconds() const;
    double progress() const;
    double meter() const;
    bool tooQuiet() const;
    bool tooLoud() const;
    bool canFinish() const;

    Q_INVOKABLE void askConsent();
    Q_INVOKABLE void record();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void deleteVoiceprint();
    Q_INVOKABLE void setSensitivity(tandiq::qml::VoiceProfile::Sensitivity sensitivity);

    // Closes the holder (the visit closed), ending a running recording.
    QCoro::Task<> closeVisit() override;

Q_SIGNALS:
    void profileChanged();
    void recordingChanged();

private:
    VoiceProfileCubit& cubit() const { return binding_.cubit(); }
    void show(const VoiceProfileState& state);

    CubitBinding<VoiceProfileCubit> binding_;
    VoiceProfileState shown_;
};

}  // namespace tandiq::qml
