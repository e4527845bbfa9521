/*
 * Loads interview sessions from a SQLite file into a flat two-role list for a view. One query
 * fetches the sessions, a second the question counts, and the two are joined in memory by session
 * id. Titles and subtitles are formatted once during the load, so later lookups only hand out
 * stored strings.
 */
#include "plain_session_list.h"

#include <sqlite3.h>
#include <QDateTime>
#include <stdexcept>
#include <unordered_map>

namespace tandiq::bench {
namespace {

// Copies the result set into memory, so the rows outlive the statement; `columns` must not exceed
// what the query selects.
std::vector<std::vector<sqlite3_int64>> selectIntegers(sqlite3* db, const char* sql, int columns) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
    std::vector<std::vector<sqlite3_int64>> rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        std::vector<sqlite3_int64> row;
        for (int i = 0; i < columns; ++i) {
            // SQLite would convert NULL to 0, so -1 keeps it distinct from a stored zero.
            row.push_back(sqlite3_column_type(statement, i) == SQLITE_NULL
                              ? -1
                              : sqlite3_column_int64(statement, i));
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(statement);
    return rows;
}

}  // namespace

void PlainSessionList::read(const QString& databaseFile) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(databaseFile.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        throw std::runtime_error("cannot open the database");
    }
    const auto sessions = selectIntegers(
        db, "SELECT id, started_at, ended_at FROM interview_sessions ORDER BY started_at DESC", 3);
    std::unordered_map<sqlite3_int64, sqlite3_int64> counts;
    for (const auto& row :
         selectIntegers(db, "SELECT session_id, COUNT(id) FROM qa_pairs GROUP BY session_id", 2)) {
        counts[row[0]] = row[1];
    }
    sqlite3_close(db);

    // The reset brackets the whole refill, making attached views drop their old rows and query
    // again.
    beginResetModel();
    rows_.clear();
    rows_.reserve(sessions.size());
    for (const auto& session : sessions) {
        const QDateTime start = QDateTime::fromSecsSinceEpoch(session[1]);
        // GROUP BY yields no row for a session without questions, hence the fallback to 0.
        const auto count = counts.find(session[0]);
        // Whole minutes, remainder dropped: 3725 seconds shows as 62 min.
        rows_.push_back(Row{start.toString(Qt::TextDate),
                            QString::number((session[2] - session[1]) / 60) +
                                QStringLiteral(" min · ") +
                                QString::number(count == counts.end() ? 0 : count->second) +
                                QStringLiteral(" questions")});
    }
    endResetModel();
}

int PlainSessionList::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent reports 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant PlainSessionList::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    return role == TitleRole ? row.title : role == SubtitleRole ? row.subtitle : QVariant();
}

QHash<int, QByteArray> PlainSessionList::roleNames() const {
    return {{TitleRole, "title"}, {SubtitleRole, "subtitle"}};
}

}  // namespace tandiq::bench
