#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/l10n/app_localizations.h"
#include "core/navigation/visit_view_model.h"
#include "core/ui/text_list_model.h"
#include "features/history/presentation/question_entries_model.h"
#include "features/history/presentation/report_card.h"
#include "features/history/presentation/session_detail_cubit.h"

namespace tandiq::qml {

// One session's page as it sees its holder: the session's title, questions,
// AI call notes and transcript, and the notes' rewrite.
class SessionDetail : public tandiq::qml::VisitViewModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(SessionDetailView)
    QML_UNCREATABLE("Each visit of a session's page makes its own")
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    // The session was read; without it the page shows the error alone.
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY stateChanged)
    Q_PROPERTY(qint64 sessionId READ sessionId NOTIFY stateChanged)
    // The session's start, as the list shows it.
    Q_PROPERTY(QString title READ title NOTIFY stateChanged)
    // The last failure's message; empty without one.
    Q_PROPERTY(QString error READ error NOTIFY stateChanged)
    // The AI call notes are being written.
    Q_PROPERTY(bool summarizing READ summarizing NOTIFY stateChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY stateChanged)
    // The notes without the AI's bold markers.
    Q_PROPERTY(QString notes READ notes NOTIFY stateChanged)
    Q_PROPERTY(bool hasTranscript READ hasTranscript NOTIFY stateChanged)
    Q_PROPERTY(tandiq::QuestionEntriesModel* questions READ questions CONSTANT)
    Q_PROPERTY(tandiq::TextListModel* transcript READ transcript CONSTANT)
    // The "Interview report" card: shown only for a session with coaching.
    Q_PROPERTY(bool reportShown READ reportShown NOTIFY reportChanged)
    Q_PROPERTY(ReportStatus reportStatus READ reportStatus NOTIFY reportChanged)
    // The status line (empty when the status has none) and whether a small
    // spinner goes before it.
    Q_PROPERTY(QString reportMessage READ reportMessage NOTIFY reportChanged)
    Q_PROPERTY(bool reportBusy READ reportBusy NOTIFY reportChanged)
    // The review stopped: the message is an error and Retry is offered.
    Q_PROPERTY(bool reportFailed READ reportFailed NOTIFY reportChanged)
    // "Session score <score>/10" (empty without one); high from 7.0 on.
    Q_PROPERTY(QString reportScore READ reportScore NOTIFY reportChanged)
    Q_PROPERTY(bool reportScoreHigh READ reportScoreHigh NOTIFY reportChanged)
    // Named QList<QString>, the type qmllint 6.4 matches with the card's
    // list<string> (not QStringList).
    Q_PROPERTY(QList<QString> reportFixes READ reportFixes NOTIFY reportChanged)

public:
    enum ReportStatus { NoMic, Failed, Waiting, Transcribing, Coaching, Done };
    Q_ENUM(ReportStatus)

    // `coaching` is the session's coaching for this visit (none: no report).
    SessionDetail(std::shared_ptr<SessionDetailCubit> cubit,
                  std::shared_ptr<const AppLocalizations> texts,
                  std::unique_ptr<SessionCoachingSource> coaching, QObject* parent = nullptr);
    ~SessionDetail() override;

    bool loading() const { return state().loading; }
    bool hasDetail() const { return state().detail.has_value(); }
    qint64 sessionId() const { return hasDetail() ? state().detail->id : -1; }
    QString title() const;
    QString error() const { return state().error.value_or(QString()); }
    bool summarizing() const { return state().summarizing; }
    bool hasNotes() const { return hasDetail() && state().detail->notes.has_value(); }
    QString notes() const;
    bool hasTranscript() const { return hasDetail() && !state().detail->transcript.isEmpty(); }
    QuestionEntriesModel* questions() { return &questions_; }
    TextListModel* transcript() { return &transcript_; }

    bool reportShown() const { return card_.shown; }
    ReportStatus reportStatus() const { return static_cast<ReportStatus>(card_.status); }
    QString reportMessage() const { return card_.message; }
    bool reportBusy() const { return card_.busy; }
    bool reportFailed() const { return card_.failed; }
    QString reportScore() const { return card_.score; }
    bool reportScoreHigh() const { return card_.scoreHigh; }
    QStringList reportFixes() const { return card_.fixes; }

    // Writes the AI call notes again.
    Q_INVOKABLE void summarize();
    // The report's Retry.
    Q_INVOKABLE void retry();

    // Stops following the session's coaching (the visit closed).
    QCoro::Task<> closeVisit() override;

Q_SIGNALS:
    void stateChanged();
    void reportChanged();

private:
    const SessionDetailState& state() const { return shown_; }
    void show(const SessionDetailState& state);
    void applyQuestions();
    void showReport();

    std::shared_ptr<const AppLocalizations> texts_;
    QuestionEntriesModel questions_;
    TextListModel transcript_;
    std::unique_ptr<SessionCoachingSource> coaching_;
    ReportCard card_;
    // The reviews of a finished coaching: the questions follow them.
    std::vector<ReviewedAnswer> reviews_;
    CubitBinding<SessionDetailCubit> binding_;
    // The state the properties show: the last one delivered.
    SessionDetailState shown_;
};

}  // namespace tandiq::qml
