/*
 * Runs SQL on one SQLite handle, with prepared statements cached by their text. A run prepares or
 * finds its statement, binds the values, steps to the end and then resets the statement for its
 * next use. Text values are bound from buffers owned by the connection, which therefore have to
 * stay untouched until the stepping is over. SQLite errors met in a run are thrown as
 * DatabaseException with the extended code.
 */
#include "core/database/sqlite/sqlite_connection.h"

#include <sqlite3.h>

#include "core/database/sqlite/database_exception.h"

namespace tandiq {

namespace {

// Enough for every statement of the typed layer; raw statements beyond it are
// prepared again after the cache is emptied.
constexpr size_t kStatementCacheLimit = 256;
// A text buffer larger than this is not kept for the next statement.
constexpr qsizetype kKeptTextBufferBytes = 64 * 1024;

// Resets a statement when a run ends, however it ends, so the cached statement
// holds no lock and no bound value.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementReset() {
        // The reset comes first because SQLite refuses to bind on a statement that is still in the
        // middle of a run.
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }

private:
    sqlite3_stmt* statement_;
};

SqlValue readColumn(sqlite3_stmt* statement, int index) {
    switch (sqlite3_column_type(statement, index)) {
        case SQLITE_INTEGER:
            return SqlValue(static_cast<qint64>(sqlite3_column_int64(statement, index)));
        case SQLITE_FLOAT:
            return SqlValue(sqlite3_column_double(statement, index));
        case SQLITE_TEXT:
            // The length is passed along, so a text with a zero character inside is read whole.
            return SqlValue(QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(statement, index)),
                sqlite3_column_bytes(statement, index)));
        case SQLITE_BLOB: {
            const void* data = sqlite3_column_blob(statement, index);
            // SQLite gives a null pointer for a blob of no bytes; the result is still a blob, not
            // NULL.
            return SqlValue(
                QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, index)));
        }
        default:
            return SqlValue();
    }
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::open(const QString& path) {
    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    // NOMUTEX leaves out SQLite's own locking of the connection, so two threads must not use it at
    // the same time.
    const int code = sqlite3_open_v2(
        file.constData(), &db,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
        nullptr);
    if (code != SQLITE_OK) {
        // There is no handle when SQLite could not allocate one; the text then comes from the code
        // alone.
        const QString message = db != nullptr ? QString::fromUtf8(sqlite3_errmsg(db))
                                              : QString::fromUtf8(sqlite3_errstr(code));
        // A failed open usually still yields a handle that has to be closed, after its message has
        // been read.
        sqlite3_close_v2(db);
        throw DatabaseException(
            QStringLiteral("Cannot open the database file %1: %2").arg(path, message), code);
    }
    sqlite3_extended_result_codes(db, 1);
    return std::unique_ptr<SqliteConnection>(new SqliteConnection(db, path));
}

SqliteConnection::SqliteConnection(sqlite3* db, QString path) : db_(db), path_(std::move(path)) {}

SqliteConnection::~SqliteConnection() {
    finalizeAll();
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
    }
}

void SqliteConnection::finalizeAll() {
    for (auto& [sql, statement] : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    // The remembered last statement was one of those just finalized and would otherwise dangle.
    lastSql_.clear();
    lastStatement_ = nullptr;
}

void SqliteConnection::close() {
    if (db_ == nullptr) {
        return;
    }
    finalizeAll();
    // Unlike the destructor, this uses the strict close, which reports a handle that is still in
    // use.
    const int code = sqlite3_close(db_);
    if (code != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        // Leave the handle to SQLite, which closes it once it is free.
        sqlite3_close_v2(db_);
        // Cleared before the throw, so the destructor does not close the handle a second time.
        db_ = nullptr;
        throw DatabaseException(
            QStringLiteral("Cannot close the database file %1: %2").arg(path_, message), code);
    }
    db_ = nullptr;
}

void SqliteConnection::fail(int code) const {
    // SQLite's message belongs to the latest call on the handle, so nothing else may be run on it
    // between the error and this.
    throw DatabaseException(QString::fromUtf8(sqlite3_errmsg(db_)), code);
}

// Looks at the last statement first, then in the cache, and compiles only when both miss. The
// connection keeps ownership of the result; a later prepare may finalize it.
sqlite3_stmt* SqliteConnection::prepare(const QString& sql) {
    if (db_ == nullptr) {
        throw DatabaseException(QStringLiteral("The database connection is closed"));
    }
    // Repeating one statement, as a batch of rows does, costs one string comparison and no map
    // lookup.
    if (lastStatement_ != nullptr && sql == lastSql_) {
        return lastStatement_;
    }
    if (auto found = statements_.find(sql); found != statements_.end()) {
        lastSql_ = sql;
        lastStatement_ = found->second;
        return found->second;
    }
    // With 256 texts cached, a further new one empties the whole cache. This relies on no other
    // statement being in the middle of a run.
    if (statements_.size() >= kStatementCacheLimit) {
        finalizeAll();
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int code = sqlite3_prepare_v3(db_, text.constData(), static_cast<int>(text.size()),
                                        SQLITE_PREPARE_PERSISTENT, &statement, &tail);
    if (code != SQLITE_OK) {
        fail(code);
    }
    // Blank text or a mere comment compiles without an error but gives no statement.
    if (statement == nullptr) {
        throw DatabaseException(QStringLiteral("The statement is empty"));
    }
    // SQLite compiles only the first statement and points to the rest. "SELECT 1;;" leaves ";" and
    // passes; "SELECT 1; SELECT 2" is refused instead of silently losing its second half.
    if (tail != nullptr && QByteArray(tail).trimmed().size() > 0 &&
        QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(statement);
        throw DatabaseException(
            QStringLiteral("Only one SQL statement can be run at a time: %1").arg(sql));
    }
    statements_.emplace(sql, statement);
    lastSql_ = sql;
    lastStatement_ = statement;
    return statement;
}

template <class ValueAt>
void SqliteConnection::bindAll(sqlite3_stmt* statement, size_t count, const ValueAt& valueAt) {
    const int expected = sqlite3_bind_parameter_count(statement);
    // SQLite would treat an unbound placeholder as NULL, so a wrong count is stopped before
    // anything runs.
    if (expected != static_cast<int>(count)) {
        throw DatabaseException(QStringLiteral("The statement takes %1 values but was given %2")
                                    .arg(expected)
                                    .arg(count));
    }
    // Grows only, so each position keeps its buffer, and the memory in it, for the next statement.
    if (boundTexts_.size() < count) {
        boundTexts_.resize(count);
    }
    for (int i = 0; i < expected; ++i) {
        const SqlValue& value = valueAt(static_cast<size_t>(i));
        int code = SQLITE_OK;
        switch (value.kind()) {
            case SqlValue::Kind::Null:
                code = sqlite3_bind_null(statement, i + 1);
                break;
            case SqlValue::Kind::Integer:
                code = sqlite3_bind_int64(statement, i + 1, value.toInt64());
                break;
            case SqlValue::Kind::Real:
                code = sqlite3_bind_double(statement, i + 1, value.toDouble());
                break;
            case SqlValue::Kind::Text: {
                const QString& text = value.storedText();
                QByteArray& utf8 = boundTexts_[static_cast<size_t>(i)];
                // This is the most the UTF-8 form can need; the end returned by the encoder then
                // gives the true length.
                const qsizetype space = utf8_.requiredSpace(text.size());
                textBuffersToTrim_ = textBuffersToTrim_ || space > kKeptTextBufferBytes;
                utf8.resize(space);
                const char* end = utf8_.appendToBuffer(utf8.data(), text);
                utf8.resize(end - utf8.constData());
                // SQLITE_STATIC makes SQLite keep the pointer without copying, so this buffer must
                // not change before the last step.
                code = sqlite3_bind_text64(statement, i + 1, utf8.constData(),
                                           static_cast<sqlite3_uint64>(utf8.size()), SQLITE_STATIC,
                                           SQLITE_UTF8);
                break;
            }
            case SqlValue::Kind::Blob: {
                const QByteArray& blob = value.storedBlob();
                // A blob is copied by SQLite, so it needs no buffer here.
                code =
                    sqlite3_bind_blob64(statement, i + 1, blob.constData(),
                                        static_cast<sqlite3_uint64>(blob.size()), SQLITE_TRANSIENT);
                break;
            }
        }
        if (code != SQLITE_OK) {
            fail(code);
        }
    }
}

template <class ValueAt>
void SqliteConnection::executeBound(const QString& sql, size_t count, const ValueAt& valueAt) {
    sqlite3_stmt* statement = prepare(sql);
    // Stands before the binding, so a failure halfway through it also clears the values already
    // bound.
    StatementReset reset(statement);
    bindAll(statement, count, valueAt);
    int code;
    // Rows are dropped, but stepping goes on to the end so that a statement that returns rows
    // still completes.
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    // Only after the last step, since the steps read the bound texts from these buffers.
    trimTextBuffers();
    if (code != SQLITE_DONE) {
        fail(code);
    }
}

void SqliteConnection::trimTextBuffers() {
    // Looking at every buffer after every statement would cost a write of a
    // short row as much as its binding: only a long text sets the flag.
    if (!textBuffersToTrim_) {
        return;
    }
    textBuffersToTrim_ = false;
    for (QByteArray& buffer : boundTexts_) {
        if (buffer.capacity() > kKeptTextBufferBytes) {
            buffer = QByteArray();
        }
    }
}

void SqliteConnection::execute(const QString& sql, const std::vector<SqlValue>& args) {
    executeBound(sql, args.size(), [&args](size_t i) -> const SqlValue& { return args[i]; });
}

// Reads the whole result into memory, so the statement is free again on return and the rows do not
// depend on it. A result without rows gives an empty list and no column names.
std::vector<SqlRow> SqliteConnection::query(const QString& sql, const std::vector<SqlValue>& args) {
    sqlite3_stmt* statement = prepare(sql);
    StatementReset reset(statement);
    bindAll(statement, args.size(), [&args](size_t i) -> const SqlValue& { return args[i]; });
    std::vector<SqlRow> rows;
    std::shared_ptr<const QStringList> names;
    int columnCount = 0;
    // The names are read after the first step: a statement prepared before a
    // schema change is prepared again inside that step, maybe with other columns.
    const auto readNames = [&] {
        columnCount = sqlite3_column_count(statement);
        auto list = std::make_shared<QStringList>();
        list->reserve(columnCount);
        for (int i = 0; i < columnCount; ++i) {
            list->append(QString::fromUtf8(sqlite3_column_name(statement, i)));
        }
        names = std::move(list);
    };
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        if (!names) {
            readNames();
        }
        std::vector<SqlValue> values;
        values.reserve(static_cast<size_t>(columnCount));
        for (int i = 0; i < columnCount; ++i) {
            values.push_back(readColumn(statement, i));
        }
        rows.emplace_back(names, std::move(values));
    }
    trimTextBuffers();
    if (code != SQLITE_DONE) {
        // Rows read before an error are discarded: the caller gets a full result or an exception.
        fail(code);
    }
    return rows;
}

qint64 SqliteConnection::lastInsertRowId() const {
    // Belongs to the connection, not to a table: read it before another insert runs.
    return sqlite3_last_insert_rowid(db_);
}

qint64 SqliteConnection::changes() const {
    // Counts the rows of the latest INSERT, UPDATE or DELETE, without those changed by triggers; a
    // select leaves the number as it was.
    return sqlite3_changes64(db_);
}

bool SqliteConnection::inTransaction() const {
    // Autocommit is off between BEGIN and its end. SQLite may roll back by itself on some errors,
    // so this can turn false without a ROLLBACK being run.
    return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    // Replaces the earlier timeout; zero or less makes a locked file fail at once.
    sqlite3_busy_timeout(db_, milliseconds);
}

}  // namespace tandiq
