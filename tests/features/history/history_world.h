/*
 * Provides the base for history tests: a scripted AI, a real database with sync installed, and a
 * repository joining the two. A test stores a session through the helpers, scripts a reply if it
 * needs one, and calls the repository, which reaches the AI through summarize(). The fake keeps
 * each context it was given, so a test can check both the text sent and what came of the reply.
 * Replies are used up in the order they were queued.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <deque>
#include <memory>

#include "core/sync/install_sync.h"
#include "database_fixture.h"
#include "features/history/data/session_history_repository_impl.h"
#include "support/run_task.h"

namespace tandiq::test {

// The AI endpoint as the history sees it: each summary request is kept and
// answered by the next scripted reply (pieces or an error); a held reply
// waits for the test.
class ScriptedSummaryLlm : public LlmService {
public:
    // A null exception pointer marks a reply as a success; fail() fills that half of the pair and
    // leaves the pieces empty.
    void reply(std::vector<QString> pieces) { replies_.push_back({std::move(pieces), nullptr}); }
    template <class E>
    void fail(E error) {
        replies_.push_back({{}, std::make_exception_ptr(std::move(error))});
    }
    // The next request's reply comes through `held` when the test sends it.
    void hold() { holdNext_ = true; }

    Stream<QString> summarize(QString context) override {
        contexts.push_back(context);
        // A hold comes before the queue and lasts for one request: scripted replies stay in place
        // for the requests after it. The controller is replaced here, so a test must send through
        // `held` only after the request has been made.
        if (holdNext_) {
            holdNext_ = false;
            held = StreamController<QString>();
            return held.stream();
        }
        // With nothing scripted the request still succeeds, with the single piece "Notes.", so
        // tests that don't care about the reply need no set-up.
        if (replies_.empty()) {
            return Stream<QString>::fromValues({QStringLiteral("Notes.")});
        }
        auto next = replies_.front();
        replies_.pop_front();
        return next.second ? Stream<QString>::error(next.second)
                           : Stream<QString>::fromValues(next.first);
    }

    QCoro::Task<> warmUp() override { co_return; }
    Stream<QString> answer(QString, QString) override { return Stream<QString>::empty(); }
    QCoro::Task<QString> practice(QString, QString) override { co_return QString(); }
    QCoro::Task<QString> extractResumeSkills(QString) override { co_return QString(); }
    QCoro::Task<QString> transcribeAudio(QByteArray, QString) override { co_return QString(); }

    std::vector<QString> contexts;
    StreamController<QString> held;

private:
    std::deque<std::pair<std::vector<QString>, std::exception_ptr>> replies_;
    bool holdNext_ = false;
};

// A real database with the sync bookkeeping, the history repository over it
// and helpers that store sessions the way live assist and coaching do.
class HistoryWorld : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // This runs before the repository is built, so the repository receives the database as it
        // stands after the rebuild.
        rebuild([](DatabaseSession& session, bool backfill) { installSync(session, backfill); });
        repository = std::make_shared<SessionHistoryRepositoryImpl>(db, llm);
    }

    // The days all fall in March 2025, so tests compare times by day, hour and minute alone.
    static QDateTime at(int day, int hour, int minute, int second = 0) {
        return QDateTime(QDate(2025, 3, day), QTime(hour, minute, second));
    }

    // Without an end time the session is stored as still running. The returned row id is what the
    // other helpers take as `session`.
    qint64 addSession(QDateTime startedAt, std::optional<QDateTime> endedAt = std::nullopt,
                      std::optional<double> score = std::nullopt) {
        InterviewSessionsCompanion row = InterviewSessionsCompanion::insert(startedAt);
        row.endedAt = endedAt;
        row.coachScore = score;
        return runTask(db->insert(db->interviewSessions(), row));
    }
    void setNotes(qint64 session, std::optional<QString> notes) {
        InterviewSessionsCompanion change;
        change.summary = notes;
        runTask(db->update(db->interviewSessions(), change,
                           where(QStringLiteral("\"id\" = ?"), {SqlValue(session)})));
    }
    void addQuestion(qint64 session, QString question, QString answer, QDateTime when) {
        runTask(
            db->insert(db->qaPairs(), QaPairsCompanion::insert(session, question, answer, when)));
    }
    void addLine(qint64 session, QString content, QDateTime when, QString speaker) {
        TranscriptSegmentsCompanion row =
            TranscriptSegmentsCompanion::insert(session, content, when);
        row.speaker = speaker;
        runTask(db->insert(db->transcriptSegments(), row));
    }
    void addReview(qint64 session, int position, QString question) {
        runTask(db->insert(db->answerReviews(),
                           AnswerReviewsCompanion::insert(session, position, question, QString())));
    }

    // Created with the fixture, before SetUp() runs, because SetUp() hands it to the repository.
    std::shared_ptr<ScriptedSummaryLlm> llm = std::make_shared<ScriptedSummaryLlm>();
    std::shared_ptr<SessionHistoryRepositoryImpl> repository;
};

}  // namespace tandiq::test
