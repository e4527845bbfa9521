#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "core/async/clock.h"
#include "core/database/app_database.h"
#include "core/topics/topic_rules.h"

namespace tandiq {

// One scored attempt on a topic, from practice or from interview coaching.
struct TopicAttempt {
    QDateTime at;
    std::optional<QString> category;
    QStringList missed;
    QString name;
    QString reason;
    int score = 0;
    qint64 sessionId = 0;
    QString source;
};

// One active topic to improve, as the screens show it.
struct ImproveTopic {
    QString name;
    std::optional<QString> category;
    std::optional<int> latestScore;
    int strongStreak = 0;
    int attempts = 0;
    QDateTime lastSeenAt;
    QString source;
    QString reason;

    bool operator==(const ImproveTopic&) const = default;
    // Two strong answers in a row on an open topic.
    bool looksLearned() const { return strongStreak >= 2; }
};

// The one reader and writer of the topics to improve. Made on demand over the
// open database and dropped after use; database errors reach the caller.
class TopicStore {
public:
    TopicStore(AppDatabase& database, std::shared_ptr<const Clock> clock);

    // Applies every attempt in one transaction (all or none).
    QCoro::Task<> record(std::vector<TopicAttempt> attempts);
    QCoro::Task<std::vector<ImproveTopic>> active();
    // Adds a topic by hand, or brings a removed one back.
    QCoro::Task<> add(TopicRef topic);
    // Takes a topic off the list; its row and history stay.
    QCoro::Task<> remove(QString name);

    // The same writes for a caller already on the database worker: inside the
    // caller's transaction they become part of it (as a savepoint).
    static void recordIn(DatabaseSession& session, const ImproveTopicsTable& table,
                         const std::vector<TopicAttempt>& attempts);
    static std::vector<ImproveTopic> activeIn(DatabaseSession& session,
                                              const ImproveTopicsTable& table);

private:
    QCoro::Task<> setActive(qint64 id, bool active);

    AppDatabase& database_;
    std::shared_ptr<const Clock> clock_;
};

}  // namespace tandiq
