#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/navigation/visit_view_model.h"
#include "features/practice/presentation/practice_session_cubit.h"
#include "features/practice/presentation/report_lines_model.h"

namespace tandiq::qml {

// One practice session as its screen sees it: the phase, the question and
// the answer being given, the voice pipeline, the clock, the feedback of the
// scored answer and, once done, the report. Properties that change together
// share a change signal, raised only when one of them changed; a message to
// show once arrives as `message`.
class PracticeSessionViewModel : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The practice session page's holder makes it")
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    // The failure shown with Retry (empty outside `Failed`).
    Q_PROPERTY(QString failure READ failure NOTIFY phaseChanged)
    Q_PROPERTY(int answeredCount READ answeredCount NOTIFY phaseChanged)
    // The clock over the planned minutes, as "mm:ss".
    Q_PROPERTY(QString clock READ clock NOTIFY clockChanged)
    Q_PROPERTY(bool timeUp READ timeUp NOTIFY clockChanged)
    // The question on screen.
    Q_PROPERTY(bool hasQuestion READ hasQuestion NOTIFY questionChanged)
    Q_PROPERTY(QString skill READ skill NOTIFY questionChanged)
    Q_PROPERTY(QString question READ question NOTIFY questionChanged)
    // The scored answer's feedback. Its lists are named QList<QString>, the
    // type qmllint 6.4 matches with QML's list<string> (not QStringList).
    Q_PROPERTY(bool hasFeedback READ hasFeedback NOTIFY questionChanged)
    Q_PROPERTY(int score READ score NOTIFY questionChanged)
    Q_PROPERTY(QList<QString> good READ good NOTIFY questionChanged)
    Q_PROPERTY(QList<QString> missed READ missed NOTIFY questionChanged)
    // The answer as it stands, typed or recognised.
    Q_PROPERTY(QString draft READ draft NOTIFY draftChanged)
    Q_PROPERTY(Voice voice READ voice NOTIFY voiceChanged)
    Q_PROPERTY(bool muted READ muted NOTIFY voiceChanged)
    Q_PROPERTY(bool typing READ typing NOTIFY voiceChanged)
    // The report once the session is done.
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QString reportSummary READ reportSummary NOTIFY reportChanged)
    Q_PROPERTY(tandiq::ReportLinesModel* reportLines READ reportLines CONSTANT)

public:
    enum Phase { LoadingQuestion, Answering, Scoring, Feedback, Finishing, Done, Failed };
    Q_ENUM(Phase)
    enum Voice {
        VoiceOff,
        VoiceSpeaking,
        VoicePreparing,
        VoiceListening,
        VoiceFinishing,
        VoiceUnavailable
    };
    Q_ENUM(Voice)

    explicit PracticeSessionViewModel(std::shared_ptr<PracticeSessionCubit> cubit,
                                      QObject* parent = nullptr);

    // "mm:ss": whole minutes padded to two digits (100:00 stays whole), then seconds.
    static QString clockText(std::chrono::seconds remaining);

    Phase phase() const { return static_cast<Phase>(state().phase); }
    QString failure() const;
    int answeredCount() const { return static_cast<int>(state().answered.size()); }
    QString clock() const { return clockText(state().remaining); }
    bool timeUp() const { return state().timeUp; }
    bool hasQuestion() const { return state().current.has_value(); }
    QString skill() const { return state().current ? state().current->skill : QString(); }
    QString question() const { return state().current ? state().current->question : QString(); }
    bool hasFeedback() const { return state().current && state().current->feedback; }
    int score() const { return hasFeedback() ? state().current->feedback->score : 0; }
    QStringList good() const {
        return hasFeedback() ? state().current->feedback->good : QStringList();
    }
    QStringList missed() const {
        return hasFeedback() ? state().current->feedback->missed : QStringList();
    }
    QString draft() const { return state().draft; }
    Voice voice() const { return static_cast<Voice>(state().voice); }
    bool muted() const { return state().muted; }
    bool typing() const { return state().typing; }
    bool hasReport() const { return state().report.has_value(); }
    QString reportSummary() const { return state().report ? state().report->summary : QString(); }
    ReportLinesModel* reportLines() { return &reportLines_; }

    Q_INVOKABLE void submit(const QString& text);
    Q_INVOKABLE void next();
    Q_INVOKABLE void skip();
    Q_INVOKABLE void endEarly();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void setTyping(bool on);
    Q_INVOKABLE void toggleMute();
    // Every edit of the answer field.
    Q_INVOKABLE void updateDraft(const QString& text);
    Q_INVOKABLE void appPaused();
    Q_INVOKABLE void appResumed();

Q_SIGNALS:
    void phaseChanged();
    void clockChanged();
    void questionChanged();
    void draftChanged();
    void voiceChanged();
    void reportChanged();

private:
    const PracticeSessionState& state() const { return shown_; }
    void show(const PracticeSessionState& state);

    CubitBinding<PracticeSessionCubit> binding_;
    PracticeSessionState shown_;
    ReportLinesModel reportLines_;
};

}  // namespace tandiq::qml
