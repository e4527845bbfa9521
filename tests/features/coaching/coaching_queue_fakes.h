/*
 * Plays the coaching storage and the sign-in for the queue's tests, so that a test decides when
 * each job moves. A review opens a stream that stays silent until the test feeds it, and `queue`
 * stands for the stored list of unfinished sessions. Calls leave their trace in `log`, `loads`,
 * `recoveries` and `cancelled`, which lets a test check what ran and in which order.
 */
#pragma once

#include <QDateTime>
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include "core/services/auth/auth_service.h"
#include "features/coaching/domain/coaching_repository.h"

namespace tandiq::test {

// The coaching data side under the test's hand: each job is a stream the
// test feeds; the queue is a list the test keeps; every call is logged.
class FakeCoachingRepository : public CoachingRepository {
public:
    Stream<Result<CoachingProgress>> review(qint64 sessionId) override {
        log.push_back(QStringLiteral("review %1").arg(sessionId));
        StreamController<Result<CoachingProgress>> job;
        job.setOnCancel([this, sessionId] { cancelled.push_back(sessionId); });
        // A second review of the same id replaces the earlier controller, so finish, fail and
        // running then act on the newest run.
        jobs[sessionId] = job;
        return job.stream();
    }
    QCoro::Task<Result<std::optional<SessionCoaching>>> load(qint64 sessionId) override {
        loads.push_back(sessionId);
        Result<std::optional<SessionCoaching>> copy = stored;
        co_return copy;
    }
    QCoro::Task<std::vector<qint64>> unfinished() override {
        log.push_back(QStringLiteral("unfinished"));
        std::vector<qint64> copy(queue.begin(), queue.end());
        co_return copy;
    }
    QCoro::Task<> retry(qint64 sessionId) override {
        log.push_back(QStringLiteral("retry %1").arg(sessionId));
        // A waiting session keeps its place and a new one joins the back: retry(2) on {4} gives
        // {4, 2}.
        if (std::find(queue.begin(), queue.end(), sessionId) == queue.end()) {
            queue.push_back(sessionId);
        }
        co_return;
    }
    QCoro::Task<> endOpenSessions(QDateTime startedBefore) override {
        log.push_back(QStringLiteral("end open"));
        recoveries.push_back(startedBefore);
        co_return;
    }

    // The job of `id` ends cleanly: its session leaves the queue.
    void finish(qint64 id, std::optional<double> score = 7.0) {
        // The id goes before the event is sent, so a listener that answers the event with
        // unfinished() no longer finds it.
        std::erase(queue, id);
        jobs.at(id).add(CoachingFinished{id, score});
        jobs.at(id).close();
    }
    void fail(qint64 id, const QString& message) {
        std::erase(queue, id);
        jobs.at(id).add(ServerFailure(message));
        jobs.at(id).close();
    }
    // An id that was never reviewed gives false here, while finish and fail would throw from at().
    bool running(qint64 id) const { return jobs.contains(id) && jobs.at(id).hasListener(); }

    std::deque<qint64> queue;
    std::map<qint64, StreamController<Result<CoachingProgress>>> jobs;
    std::vector<qint64> cancelled;
    std::vector<qint64> loads;
    std::vector<QDateTime> recoveries;
    QStringList log;
    Result<std::optional<SessionCoaching>> stored = std::optional<SessionCoaching>();
};

class FakeAuthService : public AuthService {
public:
    std::optional<AuthUser> currentUser() const override { return user; }
    // Announces no change, so a test that alters `user` relies on currentUser() being read again.
    Stream<std::optional<AuthUser>> changes() override {
        return Stream<std::optional<AuthUser>>::empty();
    }
    QCoro::Task<> sendCode(QString, std::optional<QString>) override { co_return; }
    QCoro::Task<> verifyCode(QString, QString) override { co_return; }
    QCoro::Task<> signOut() override { co_return; }

    std::optional<AuthUser> user =
        AuthUser{QStringLiteral("a@example.com"), QStringLiteral("u1"), {}};
};

}  // namespace tandiq::test
