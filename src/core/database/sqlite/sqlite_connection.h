#pragma once

#include <QString>
#include <QStringEncoder>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/database/sqlite/sql_row.h"
#include "core/database/sqlite/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tandiq {

// A synchronous SQLite connection to one file. It belongs to one thread (the
// database worker) and is not shared. Statements are prepared once and kept.
class SqliteConnection {
public:
    // Opens (creating when missing) the file at `path`. Throws DatabaseException.
    static std::unique_ptr<SqliteConnection> open(const QString& path);
    ~SqliteConnection();

    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs one statement with its arguments bound and discards any rows.
    void execute(const QString& sql, const std::vector<SqlValue>& args = {});
    // Runs one select with its arguments bound and returns every row.
    std::vector<SqlRow> query(const QString& sql, const std::vector<SqlValue>& args = {});

    qint64 lastInsertRowId() const;
    qint64 changes() const;
    bool inTransaction() const;
    void setBusyTimeout(int milliseconds);

    // Finalises every statement and closes the file; throws when SQLite refuses.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

private:
    SqliteConnection(sqlite3* db, QString path);
    sqlite3_stmt* prepare(const QString& sql);
    template <class ValueAt>
    void bindAll(sqlite3_stmt* statement, size_t count, const ValueAt& valueAt);
    template <class ValueAt>
    void executeBound(const QString& sql, size_t count, const ValueAt& valueAt);
    [[noreturn]] void fail(int code) const;
    void finalizeAll();

    sqlite3* db_;
    QString path_;
    std::unordered_map<QString, sqlite3_stmt*> statements_;
    // The statement prepared last: a run of the same statement skips the lookup.
    QString lastSql_;
    sqlite3_stmt* lastStatement_ = nullptr;
    // Gives back the buffers a very long text left behind.
    void trimTextBuffers();

    // The UTF-8 of the bound texts, one buffer per parameter, kept until the
    // statement has run so SQLite need not copy them, and reused from one
    // statement to the next so a row allocates nothing for its texts.
    std::vector<QByteArray> boundTexts_;
    QStringEncoder utf8_{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    // A buffer may have grown past what is kept since the last trim.
    bool textBuffersToTrim_ = false;
};

}  // namespace tandiq
