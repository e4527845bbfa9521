#pragma once

#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>

#include "core/async/cubit_binding.h"
#include "features/live_assist/presentation/answer_cards_model.h"
#include "features/live_assist/presentation/live_assist_cubit.h"
#include "features/live_assist/presentation/review_notice_cubit.h"
#include "features/live_assist/presentation/transcript_lines_model.h"

class QQmlEngine;
class QJSEngine;

namespace tandiq::qml {

// The live-assist holder as QML sees it (singleton LiveAssist): the listening
// status, the prep being edited, the answer cards and the transcript as list
// models, the review notice, and the holder's operations. Each group of
// properties that changes together has one change signal, raised only when a
// property of that group changed.
class LiveAssist : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Where listening stands.
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    // Listening is being set up or running.
    Q_PROPERTY(bool live READ live NOTIFY statusChanged)
    // Cloud speech said it is unavailable since the last heard line.
    Q_PROPERTY(bool speechUnavailable READ speechUnavailable NOTIFY statusChanged)
    // The window is the compact always-on-top answer window.
    Q_PROPERTY(bool compact READ compact NOTIFY statusChanged)
    // The prep as typed (company and role untrimmed, as the fields show them).
    Q_PROPERTY(QString company READ company NOTIFY prepChanged)
    Q_PROPERTY(QString role READ role NOTIFY prepChanged)
    Q_PROPERTY(Round round READ round NOTIFY prepChanged)
    Q_PROPERTY(QString jobDescription READ jobDescription NOTIFY prepChanged)
    // The bare name of the file the job description was read from; empty when typed.
    Q_PROPERTY(QString jobDescriptionFile READ jobDescriptionFile NOTIFY prepChanged)
    Q_PROPERTY(bool hasJobDescription READ hasJobDescription NOTIFY prepChanged)
    Q_PROPERTY(bool noJobDescription READ noJobDescription NOTIFY prepChanged)
    Q_PROPERTY(bool useVoiceProfile READ useVoiceProfile NOTIFY prepChanged)
    Q_PROPERTY(bool readyToStart READ readyToStart NOTIFY prepChanged)
    Q_PROPERTY(bool hasVoiceProfile READ hasVoiceProfile NOTIFY prepChanged)
    // The answer cards, newest first, and the transcript, oldest first.
    Q_PROPERTY(tandiq::AnswerCardsModel* cards READ cards CONSTANT)
    Q_PROPERTY(tandiq::TranscriptLinesModel* transcript READ transcript CONSTANT)
    // The answer review after a session: running, or finished (its screen's
    // location; empty when none) with or without a score.
    Q_PROPERTY(bool reviewing READ reviewing NOTIFY reviewChanged)
    Q_PROPERTY(bool reviewReady READ reviewReady NOTIFY reviewChanged)
    Q_PROPERTY(QString reviewLocation READ reviewLocation NOTIFY reviewChanged)
    Q_PROPERTY(bool reviewHasScore READ reviewHasScore NOTIFY reviewChanged)
    Q_PROPERTY(double reviewScore READ reviewScore NOTIFY reviewChanged)

public:
    enum Status { Idle, Starting, Listening, Failure };
    Q_ENUM(Status)
    enum Round { Hr, Technical, Managerial, Other };
    Q_ENUM(Round)

    LiveAssist(std::shared_ptr<LiveAssistCubit> cubit, std::shared_ptr<ReviewNoticeCubit> review,
               QObject* parent = nullptr);

    // The object over the holders of the engine's service scope.
    static LiveAssist* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    Status status() const;
    bool live() const { return state().isActive(); }
    bool speechUnavailable() const { return state().speechUnavailable; }
    bool compact() const { return state().compact; }
    QString company() const { return prep().company; }
    QString role() const { return prep().role; }
    Round round() const;
    QString jobDescription() const { return prep().jobDescription; }
    QString jobDescriptionFile() const { return prep().jobDescriptionFile.value_or(QString()); }
    bool hasJobDescription() const { return prep().hasJobDescription(); }
    bool noJobDescription() const { return prep().noJobDescription; }
    bool useVoiceProfile() const { return prep().useVoiceProfile; }
    bool readyToStart() const { return prep().readyToStart(); }
    bool hasVoiceProfile() const { return state().hasVoiceProfile; }
    AnswerCardsModel* cards() { return &cards_; }
    TranscriptLinesModel* transcript() { return &transcript_; }
    bool reviewing() const { return review_.state().reviewing; }
    bool reviewReady() const;
    QString reviewLocation() const;
    bool reviewHasScore() const;
    double reviewScore() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void toggleCompact();
    // Opens a card that answers `text` (a transcript line).
    Q_INVOKABLE void answer(const QString& text);
    // Prep edits; each writes the whole prep through the holder.
    Q_INVOKABLE void setCompany(const QString& company);
    Q_INVOKABLE void setRole(const QString& role);
    Q_INVOKABLE void setRound(tandiq::qml::LiveAssist::Round round);
    Q_INVOKABLE void setJobDescription(const QString& text);
    Q_INVOKABLE void removeJobDescription();
    Q_INVOKABLE void setNoJobDescription(bool none);
    Q_INVOKABLE void setUseVoiceProfile(bool use);
    // Reads the job description from a chosen file (a local file URL).
    Q_INVOKABLE void attachJobDescription(const QUrl& file);
    Q_INVOKABLE void refreshVoiceProfile();
    // The prep shown is the holder's newest: no edit is still on its way here.
    Q_INVOKABLE bool prepSettled() const { return binding_.state().prep == prep(); }
    Q_INVOKABLE void appPaused();
    // Calls `answered` with whether listening was interrupted while away.
    Q_INVOKABLE void appResumed(const QJSValue& answered);

Q_SIGNALS:
    void statusChanged();
    void prepChanged();
    void reviewChanged();
    // A new message for the snack bar.
    void errorRaised(const QString& message);

private:
    const LiveAssistState& state() const { return shown_; }
    const InterviewPrep& prep() const { return shown_.prep; }
    void show(const LiveAssistState& state);
    void updatePrep(const std::function<void(InterviewPrep&)>& change);

    CubitBinding<LiveAssistCubit> binding_;
    CubitBinding<ReviewNoticeCubit> review_;
    LiveAssistState shown_;
    AnswerCardsModel cards_;
    TranscriptLinesModel transcript_;
};

}  // namespace tandiq::qml
