/*
 * Keeps the topics to improve in a table, looked up by topic key, and decides from each score
 * whether a topic opens, stays open or is ignored. Scored attempts come in through record or
 * recordIn and reach applyAttempt one by one, add and remove change the list by hand, and activeIn
 * reads the open rows back as ImproveTopic values. Lookups go through topicKey, so different
 * spellings meet in one row. Closing a topic clears its active flag and does not delete the row.
 */
#include "core/topics/topic_store.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/async/local_time.h"

namespace tandiq {

namespace {

constexpr int kReasonLimit = 120;
constexpr int kMissedLimit = 4;
// Scores of 6 and 7 lie between the two bounds: they neither open a topic nor add to its strong
// streak.
constexpr int kWeakBelow = 6;
constexpr int kStrongFrom = 8;

// The dots count towards the limit: 121 characters become the first 117 plus three dots, 120 in
// all.
QString cutReason(const QString& reason) {
    const QString trimmed = reason.trimmed();
    if (trimmed.size() <= kReasonLimit) {
        return trimmed;
    }
    return trimmed.left(kReasonLimit - 3) + QStringLiteral("...");
}

QString missedJson(const QStringList& missed) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& point : missed.mid(0, kMissedLimit)) {
        list.push_back(point.toStdString());
    }
    return QString::fromStdString(list.dump());
}

std::optional<ImproveTopicRow> rowOf(DatabaseSession& session, const ImproveTopicsTable& table,
                                     const QString& key) {
    return session.selectSingleOrNull(table, where(QStringLiteral("\"normalized\" = ?"), {key}));
}

// Reads the row afresh for each attempt, so two weak attempts on a new topic in one list give one
// insert and then one update, with attempts at 2.
void applyAttempt(DatabaseSession& session, const ImproveTopicsTable& table,
                  const TopicAttempt& attempt) {
    const QString key = topicKey(attempt.name);
    if (key.isEmpty()) {
        return;
    }
    const std::optional<ImproveTopicRow> row = rowOf(session, table, key);
    const bool weak = attempt.score < kWeakBelow;
    ImproveTopicsCompanion values;
    // On an open topic every attempt counts, and a score below 8 sets the streak back to 0: scores
    // of 8, 9 and 7 take it from 0 to 1, 2 and 0.
    if (row && row->active) {
        values.attempts = row->attempts + 1;
        values.strongStreak = attempt.score >= kStrongFrom ? row->strongStreak + 1 : 0;
    } else if (weak) {
        // A weak score opens a new topic or reopens a closed one, whose attempt count carries on
        // from where it stood. A score of 6 or more on such a topic writes nothing.
        values.active = true;
        values.attempts = row ? row->attempts + 1 : 1;
        values.strongStreak = 0;
    } else {
        return;
    }
    // Only a weak answer brings a new reason and missed points; a better one leaves both unset in
    // the update.
    if (weak) {
        values.reason = cutReason(attempt.reason);
        values.missed = missedJson(attempt.missed);
    }
    values.latestScore = attempt.score;
    values.lastSeenAt = attempt.at;
    values.source = attempt.source;
    values.sourceSessionId = attempt.sessionId;
    if (row) {
        // An attempt without a category must not replace the one in the row.
        if (attempt.category) {
            values.category = attempt.category;
        }
        session.update(table, values, where(QStringLiteral("\"id\" = ?"), {row->id}));
        return;
    }
    // Reached only for a weak score without a row, so active, attempts, reason and missed are
    // already set.
    values.name = attempt.name;
    values.normalized = key;
    values.category = attempt.category;
    values.createdAt = attempt.at;
    session.insert(table, values);
}

// A stored score of -1 stands for no score yet and becomes an empty optional.
ImproveTopic topicOf(const ImproveTopicRow& row) {
    return ImproveTopic{
        .name = row.name,
        .category = row.category,
        .latestScore = row.latestScore == -1
                           ? std::nullopt
                           : std::optional<int>(static_cast<int>(row.latestScore)),
        .strongStreak = static_cast<int>(row.strongStreak),
        .attempts = static_cast<int>(row.attempts),
        .lastSeenAt = row.lastSeenAt,
        .source = row.source,
        .reason = row.reason,
    };
}

}  // namespace

TopicStore::TopicStore(AppDatabase& database, std::shared_ptr<const Clock> clock)
    : database_(database), clock_(std::move(clock)) {}

void TopicStore::recordIn(DatabaseSession& session, const ImproveTopicsTable& table,
                          const std::vector<TopicAttempt>& attempts) {
    session.transaction([&](DatabaseSession& tx) {
        for (const TopicAttempt& attempt : attempts) {
            applyAttempt(tx, table, attempt);
        }
    });
}

std::vector<ImproveTopic> TopicStore::activeIn(DatabaseSession& session,
                                               const ImproveTopicsTable& table) {
    SelectQuery query;
    query.condition = where(QStringLiteral("\"active\" = 1"));
    // The id settles the order of topics last seen at the same moment.
    query.orderBy = QStringLiteral("\"last_seen_at\" DESC, \"id\" ASC");
    std::vector<ImproveTopic> topics;
    for (const ImproveTopicRow& row : session.select(table, query)) {
        topics.push_back(topicOf(row));
    }
    return topics;
}

QCoro::Task<> TopicStore::record(std::vector<TopicAttempt> attempts) {
    const ImproveTopicsTable table = database_.improveTopics();
    QCoro::Task<> write = database_.run(
        [table, attempts](DatabaseSession& session) { recordIn(session, table, attempts); });
    co_await std::move(write);
}

QCoro::Task<std::vector<ImproveTopic>> TopicStore::active() {
    const ImproveTopicsTable table = database_.improveTopics();
    return database_.run([table](DatabaseSession& session) { return activeIn(session, table); });
}

QCoro::Task<> TopicStore::setActive(qint64 id, bool active) {
    // Either way the streak starts again: it counts strong answers on the open topic.
    ImproveTopicsCompanion values;
    values.active = active;
    values.strongStreak = 0;
    QCoro::Task<qint64> update = database_.update(database_.improveTopics(), values,
                                                  where(QStringLiteral("\"id\" = ?"), {id}));
    co_await std::move(update);
}

// Leaves a topic that is already open as it is. A closed one is reopened through its row, and the
// name and category given here are then not used.
QCoro::Task<> TopicStore::add(TopicRef topic) {
    const QString key = topicKey(topic.name);
    if (key.isEmpty()) {
        co_return;
    }
    const ImproveTopicsTable& table = database_.improveTopics();
    QCoro::Task<std::optional<ImproveTopicRow>> read =
        database_.selectSingleOrNull(table, where(QStringLiteral("\"normalized\" = ?"), {key}));
    const std::optional<ImproveTopicRow> row = co_await std::move(read);
    if (!row) {
        const QDateTime now = localNow(*clock_);
        ImproveTopicsCompanion values = ImproveTopicsCompanion::insert(
            topic.name, key, -1, QStringLiteral("manual"), 0, now, now);
        values.category = topic.category;
        values.attempts = 0;
        QCoro::Task<qint64> insert = database_.insert(table, values);
        co_await std::move(insert);
    } else if (!row->active) {
        QCoro::Task<> back = setActive(row->id, true);
        co_await std::move(back);
    }
}

// Does nothing for a topic that is unknown or already closed. The name need not be spelt as
// stored: "K8s" closes "Kubernetes".
QCoro::Task<> TopicStore::remove(QString name) {
    const ImproveTopicsTable& table = database_.improveTopics();
    QCoro::Task<std::optional<ImproveTopicRow>> read = database_.selectSingleOrNull(
        table, where(QStringLiteral("\"normalized\" = ?"), {topicKey(name)}));
    const std::optional<ImproveTopicRow> row = co_await std::move(read);
    if (row && row->active) {
        QCoro::Task<> off = setActive(row->id, false);
        co_await std::move(off);
    }
}

}  // namespace tandiq
