/*
 * Opens a database file, compiles one INSERT into transcript_segments and reruns it for each line.
 * The table must exist before the constructor runs, since SQLite checks the statement against the
 * schema when it compiles it. Callers group lines by passing BEGIN and COMMIT to exec; otherwise
 * each insert commits by itself. The connection has no mutex, so only one thread may use it at a
 * time.
 */
#pragma once

#include <sqlite3.h>
#include <QString>
#include <stdexcept>
#include <string>

namespace tandiq::bench {

// The baseline: transcript lines written to a file through SQLite's C API
// alone, with one prepared statement, the application's open flags and the
// given journal and sync settings.
// With `withUid` each line also gets the uid the caller gives.
class PlainSqlite {
public:
    PlainSqlite(const QString& path, const char* synchronous, bool withUid = false) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        exec("PRAGMA journal_mode = WAL");
        exec((std::string("PRAGMA synchronous = ") + synchronous).c_str());
        exec("PRAGMA foreign_keys = ON");
        const char* sql = withUid ? "INSERT INTO transcript_segments (session_id, content, at, "
                                    "uid) VALUES (?, ?, ?, ?)"
                                  : "INSERT INTO transcript_segments (session_id, content, at) "
                                    "VALUES (?, ?, ?)";
        if (sqlite3_prepare_v2(db_, sql, -1, &insert_, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }
    ~PlainSqlite() {
        // The statement goes first: sqlite3_close answers SQLITE_BUSY and leaves the connection
        // open while a prepared statement remains.
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }
    PlainSqlite(const PlainSqlite&) = delete;
    PlainSqlite& operator=(const PlainSqlite&) = delete;

    void exec(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
    }

    void insert(qint64 session, const std::string& content, qint64 at,
                const std::string& uid = {}) {
        sqlite3_bind_int64(insert_, 1, session);
        sqlite3_bind_text(insert_, 2, content.data(), static_cast<int>(content.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert_, 3, at);
        // Without withUid the statement has only three parameters, so the empty default must skip
        // the fourth.
        if (!uid.empty()) {
            sqlite3_bind_text(insert_, 4, uid.data(), static_cast<int>(uid.size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // Readies the statement for the next line. Reset keeps the bindings, so with withUid every
        // call must bring its own uid.
        sqlite3_reset(insert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace tandiq::bench
