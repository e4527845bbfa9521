/*
 * Runs one listening period from the first listen to its clean-up. Set-up inserts the session row,
 * starts the microphone recording, publishes the open session, looks up the voice match and then
 * starts transcription, whose events become stream events and stored lines. A cancel or the end of
 * the transcription leads to one shared ending, which stops the recording, waits for queued lines
 * and then finishes or deletes the session. A cancel during set-up only sets a flag, which set-up
 * checks between its steps.
 */
#include "features/live_assist/data/listen_period.h"

#include <QFile>

#include "core/async/detach.h"
#include "core/async/local_time.h"
#include "features/live_assist/data/live_failures.h"
#include "features/live_assist/data/saved.h"

namespace tandiq {

namespace {

// A blank field becomes no value rather than an empty string.
std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Completes done only after both the previous write and this step, so waiting for the newest
// completion waits for the whole queue. An error from the previous one is swallowed, so it can't
// hold up those behind it.
QCoro::Task<> afterThen(SharedCompletion previous, QCoro::Task<bool> step, SharedCompletion done) {
    try {
        co_await previous.wait();
    } catch (...) {
    }
    co_await std::move(step);
    done.complete();
}

// The row's time is when its insert runs, after the ones queued before it.
QCoro::Task<> insertLine(std::shared_ptr<PeriodDatabase> db, qint64 session, QString content,
                         std::shared_ptr<const Clock> clock) {
    const TranscriptSegmentsCompanion row =
        TranscriptSegmentsCompanion::insert(session, content, localNow(*clock));
    QCoro::Task<qint64> insert = db->run(
        [db, row](DatabaseSession& s) { return s.insert(db->tables().transcriptSegments(), row); });
    co_await std::move(insert);
}

}  // namespace

Stream<Result<ListenEvent>> ListenPeriod::open(Inputs inputs, InterviewPrep prep) {
    std::shared_ptr<ListenPeriod> period(new ListenPeriod(std::move(inputs), std::move(prep)));
    // The callbacks are stored in the period's own controller, so a strong pointer here would keep
    // the period alive for good.
    const std::weak_ptr<ListenPeriod> weak = period;
    period->events_.setOnListen([weak] {
        if (const auto self = weak.lock()) {
            // A deliberate cycle, set before set-up starts and broken at the bottom of end().
            self->keepAlive_ = self;
            detach(self->setUp());
        }
    });
    period->events_.setOnCancel([weak]() -> QCoro::Task<> {
        if (const auto self = weak.lock()) {
            return self->onCancel();
        }
        // With the period already gone there is nothing to end, so the caller gets a task that
        // finishes at once.
        return []() -> QCoro::Task<> { co_return; }();
    });
    return holdingProducer(period->events_.stream(), period);
}

ListenPeriod::ListenPeriod(Inputs inputs, InterviewPrep prep)
    : in_(std::move(inputs)),
      prep_(std::move(prep)),
      database_(std::make_shared<PeriodDatabase>(in_.database)) {
    // Nothing is queued yet. Without this the first line, or an end without lines, would wait for
    // a completion that never comes.
    writes_.complete();
}

QDateTime ListenPeriod::now() const {
    return localNow(*in_.clock);
}

QCoro::Task<> ListenPeriod::setUp() {
    const auto self = shared_from_this();
    InterviewSessionsCompanion row = InterviewSessionsCompanion::insert(now());
    row.company = trimmedOrNone(prep_.company);
    row.role = trimmedOrNone(prep_.role);
    row.round = std::optional<QString>(roundName(prep_.round));
    row.jobDescription = trimmedOrNone(prep_.jobDescription);
    row.useVoiceProfile = prep_.useVoiceProfile;
    const std::shared_ptr<PeriodDatabase> db = database_;
    QCoro::Task<qint64> insert = db->run([db, row](DatabaseSession& session) {
        return session.insert(db->tables().interviewSessions(), row);
    });
    // Without an id the period still listens and reports what it hears, but makes no recording,
    // stores no lines and publishes no open session.
    sessionId_ = co_await saved(std::move(insert));
    if (cancelled_) {
        co_await end();
        co_return;
    }
    if (sessionId_) {
        QCoro::Task<std::optional<std::shared_ptr<MicRecording>>> recording =
            saved(in_.micRecording->start());
        recording_ = (co_await std::move(recording)).value_or(nullptr);
        // Null when the start failed or gave no recording; the row then gets no path and no
        // "pending" status.
        if (recording_) {
            InterviewSessionsCompanion started;
            started.recordingPath = std::optional<QString>(recording_->path());
            started.micStartedAt = std::optional<QDateTime>(recording_->startedAt());
            started.coachStatus = std::optional<QString>(QStringLiteral("pending"));
            QCoro::Task<bool> update = savedStep(updateSession(*sessionId_, started));
            co_await std::move(update);
        }
        // A cancel may have come while the recording started. It is already in recording_, so
        // end() can stop it.
        if (cancelled_) {
            co_await end();
            co_return;
        }
    }
    *in_.openSession =
        sessionId_ ? std::optional<OpenSession>(OpenSession{*sessionId_, database_}) : std::nullopt;
    if (prep_.useVoiceProfile) {
        QCoro::Task<std::optional<std::optional<VoiceMatch>>> match =
            saved(in_.voiceProfile->match());
        voice_ = (co_await std::move(match)).value_or(std::nullopt);
    }
    // Last check before transcription; past this point the cancel itself has to stop the
    // subscription.
    if (cancelled_) {
        co_await end();
        co_return;
    }
    transcribe();
}

void ListenPeriod::transcribe() {
    // Set before listening, as onCancel uses it to choose between cancelling the subscription and
    // leaving the end to set-up.
    transcribing_ = true;
    const std::weak_ptr<ListenPeriod> weak = weak_from_this();
    transcription_ =
        in_.speechToText
            ->transcribe(in_.loopcatch->capture(), std::nullopt, SttSource::system, voice_)
            .listen(
                [weak](const SttEvent& event) {
                    if (const auto self = weak.lock()) {
                        self->onSpeech(event);
                    }
                },
                [weak](std::exception_ptr error) {
                    if (const auto self = weak.lock()) {
                        // An error goes out as a failed event and does not by itself end the
                        // period.
                        self->add(liveFailureOf(error));
                    }
                },
                [weak] {
                    if (const auto self = weak.lock()) {
                        detach(self->finishStream());
                    }
                });
}

void ListenPeriod::onSpeech(const SttEvent& event) {
    if (std::holds_alternative<SttReady>(event)) {
        add(ListenEvent(ListeningReady{}));
    } else if (std::holds_alternative<SttCloudUnavailable>(event)) {
        add(ListenEvent(ListeningCloudUnavailable{}));
    } else if (const auto* utterance = std::get_if<SttUtterance>(&event)) {
        // Only storing depends on the speaker: a line labelled "you" is still sent to the
        // listener, but gets no transcript row.
        if (sessionId_ && utterance->speaker != SpeakerLabel::you) {
            storeLine(utterance->text);
        }
        add(ListenEvent(
            Heard{utterance->text, utterance->speaker, utterance->start, utterance->end}));
    }
}

void ListenPeriod::storeLine(QString text) {
    const std::shared_ptr<PeriodDatabase> db = database_;
    const qint64 id = *sessionId_;
    const std::shared_ptr<const Clock> clock = in_.clock;
    QCoro::Task<bool> insert = savedStep(insertLine(db, id, std::move(text), clock));
    SharedCompletion done;
    SharedCompletion previous = writes_;
    // The new completion becomes the tail before the wait on the old one begins. After lines A, B
    // and C, writes_ belongs to C, which completes after B, which completes after A.
    writes_ = done;
    detach(afterThen(std::move(previous), std::move(insert), std::move(done)));
}

void ListenPeriod::add(Result<ListenEvent> event) {
    // Events can still arrive once the stream is closed; they are dropped.
    if (!events_.isClosed()) {
        events_.add(std::move(event));
    }
}

QCoro::Task<> ListenPeriod::onCancel() {
    const auto self = shared_from_this();
    cancelled_ = true;
    if (!transcribing_) {
        // The set-up ends the period at its next step.
        co_return;
    }
    // The transcription stops first, so no new line is queued while end() waits for the earlier
    // ones.
    co_await transcription_.cancel();
    co_await end();
}

QCoro::Task<> ListenPeriod::finishStream() {
    const auto self = shared_from_this();
    // The stream closes after the clean-up, so a listener that sees it end finds the session
    // finished or removed.
    co_await end();
    events_.close();
}

QCoro::Task<> ListenPeriod::end() {
    const auto self = shared_from_this();
    // Both a cancel and the end of the transcription can get here. The second caller waits for the
    // first one's clean-up instead of repeating it.
    if (ending_) {
        co_await ended_.wait();
        co_return;
    }
    ending_ = true;
    // The slot is shared between periods. Each period makes its own database object, so comparing
    // it keeps this one from clearing a session that a newer period has published.
    if (*in_.openSession && (*in_.openSession)->database == database_) {
        in_.openSession->reset();
    }
    bool recordingKept = false;
    if (recording_) {
        QCoro::Task<std::optional<bool>> stop = saved(recording_->stop());
        // A stop that fails counts as a recording not kept, as does having no recording at all.
        recordingKept = (co_await std::move(stop)).value_or(false);
    }
    // Queued lines must be in before endSession counts them, or a session whose only line is still
    // waiting would be deleted as empty.
    co_await writes_.wait();
    if (sessionId_) {
        QCoro::Task<bool> finish = savedStep(endSession(*sessionId_, recordingKept));
        co_await std::move(finish);
    }
    ended_.complete();
    // This may drop the last outside reference; self holds the period until the coroutine returns.
    keepAlive_.reset();
}

// Settles the row by its line count and the recording. With 0 lines both the file and the row go.
// With 3 lines and a kept recording only the end time is written. With 3 lines and none kept, the
// file goes too, the path is cleared and the status becomes "noMic".
QCoro::Task<> ListenPeriod::endSession(qint64 id, bool recordingKept) {
    const auto self = shared_from_this();
    struct Found {
        qint64 lines = 0;
        std::optional<QString> recordingPath;
    };
    const std::shared_ptr<PeriodDatabase> db = database_;
    QCoro::Task<Found> read = db->run([db, id](DatabaseSession& session) {
        Found read;
        SelectQuery lines;
        lines.condition = where(QStringLiteral("\"session_id\" = ?"), {id});
        read.lines =
            static_cast<qint64>(session.select(db->tables().transcriptSegments(), lines).size());
        // The path is read from the row before the row can be deleted, as it is needed to remove
        // the file.
        const std::optional<InterviewSession> row = session.selectSingleOrNull(
            db->tables().interviewSessions(), where(QStringLiteral("\"id\" = ?"), {id}));
        read.recordingPath = row ? row->recordingPath : std::nullopt;
        return read;
    });
    const Found found = co_await std::move(read);
    if (found.recordingPath && (found.lines == 0 || !recordingKept)) {
        QFile::remove(*found.recordingPath);
    }
    const SqlCondition byId = where(QStringLiteral("\"id\" = ?"), {id});
    if (found.lines == 0) {
        QCoro::Task<qint64> remove = db->run([db, byId](DatabaseSession& session) {
            return session.deleteWhere(db->tables().interviewSessions(), byId);
        });
        co_await std::move(remove);
        co_return;
    }
    InterviewSessionsCompanion ended;
    ended.endedAt = std::optional<QDateTime>(now());
    if (!recordingKept) {
        ended.recordingPath = std::optional<QString>();
        ended.coachStatus = std::optional<QString>(QStringLiteral("noMic"));
    }
    QCoro::Task<qint64> update = updateSession(id, ended);
    co_await std::move(update);
}

QCoro::Task<qint64> ListenPeriod::updateSession(qint64 id, InterviewSessionsCompanion change) {
    const std::shared_ptr<PeriodDatabase> db = database_;
    const SqlCondition byId = where(QStringLiteral("\"id\" = ?"), {id});
    // The lambda holds its own copies, since it may run after this function has returned.
    return db->run([db, change, byId](DatabaseSession& session) {
        return session.update(db->tables().interviewSessions(), change, byId);
    });
}

}  // namespace tandiq
