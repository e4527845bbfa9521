#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>

#include "core/async/cubit_binding.h"
#include "core/l10n/app_localizations.h"
#include "features/history/presentation/question_entries_model.h"
#include "features/history/presentation/session_detail_cubit.h"

namespace tandiq::qml {

// One session's page as it sees its holder: the session's title, questions,
// AI call notes and transcript, and the notes' rewrite.
class SessionDetail : public QObject {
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
    Q_PROPERTY(tandiq::TextLinesModel* transcript READ transcript CONSTANT)

public:
    SessionDetail(std::shared_ptr<SessionDetailCubit> cubit,
                  std::shared_ptr<const AppLocalizations> texts, QObject* parent = nullptr);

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
    TextLinesModel* transcript() { return &transcript_; }

    // Writes the AI call notes again.
    Q_INVOKABLE void summarize();

    // The reviewed answers of the session's coaching once it is done; the
    // questions follow them from then on.
    void showReviews(std::vector<ReviewedAnswer> reviews);

Q_SIGNALS:
    void stateChanged();

private:
    const SessionDetailState& state() const { return shown_; }
    void show(const SessionDetailState& state);
    void applyQuestions();

    std::shared_ptr<const AppLocalizations> texts_;
    QuestionEntriesModel questions_;
    TextLinesModel transcript_;
    std::vector<ReviewedAnswer> reviews_;
    CubitBinding<SessionDetailCubit> binding_;
    // The state the properties show: the last one delivered.
    SessionDetailState shown_;
};

}  // namespace tandiq::qml
