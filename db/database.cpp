/*
 * Runs SQL over one SQLite connection shared by threads and turns SQLite failures into Error
 * exceptions with a readable cause. Run and Query go through PrepareLocked, which finds or
 * compiles a statement and binds its values, then through StepAll, which steps it and resets it
 * for reuse. Execute and ExecuteOnce bypass that cache. One mutex guards the connection and the
 * cache; a Transaction holds it for its whole life and calls Execute meanwhile, so it has to be
 * recursive.
 */
#include "db/database.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace db {

std::string PlainCause(int code, int systemErrno, const std::string& sqliteMessage) {
    // The system error is checked first because a full disk can also surface as a general I/O
    // error.
    if (systemErrno == ENOSPC) return "the disk is full";
    // Extended codes keep the primary code in the low byte: SQLITE_IOERR_WRITE is 778, and 778 &
    // 0xff gives 10, SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the file is damaged or is not a game database";
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied (the file or its folder cannot be written)";
        case SQLITE_CANTOPEN:
            return "the file cannot be opened (a folder in its place, a missing folder, or "
                   "permission denied)";
        case SQLITE_IOERR:
            if (systemErrno == EACCES || systemErrno == EPERM || systemErrno == EROFS)
                return "permission denied (the file or its folder cannot be written)";
            return std::string("the disk could not be read or written") +
                   (systemErrno != 0 ? std::string(" (") + std::strerror(systemErrno) + ")" : "");
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the file is in use by another program";
        case SQLITE_NOMEM:
            return "out of memory";
        default:
            return sqliteMessage;
    }
}

bool Error::IsDiskFull() const {
    return (code_ & 0xff) == SQLITE_FULL;
}

namespace {
Error MakeError(const std::string& path, int code, int systemErrno,
                const std::string& sqliteMessage, const std::string& statement) {
    // The debug line is off when the variable is unset, empty or starts with 0. The statement goes
    // here and into the Error's own field, not into its message.
    if (const char* debug = std::getenv("TAVROSK_DEBUG"); debug && *debug && *debug != '0')
        std::fprintf(stderr, "tavrosk: debug: %s: %s [%s]\n", path.c_str(), sqliteMessage.c_str(),
                     statement.c_str());
    // Replacing the code lets IsDiskFull recognise an I/O error that was caused by ENOSPC.
    if (systemErrno == ENOSPC) code = SQLITE_FULL;
    return Error(path + ": " + PlainCause(code, systemErrno, sqliteMessage), code, statement);
}
}  // namespace

int Row::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}
bool Row::IsNull(int col) const {
    return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}
std::int64_t Row::GetInt(int col) const {
    return sqlite3_column_int64(stmt_, col);
}
std::optional<std::string> Row::GetText(int col) const {
    // Null becomes nullopt here, so an empty text stays distinct from it.
    if (IsNull(col)) return std::nullopt;
    // The text is fetched before its length, because this call may convert the value and the byte
    // count must describe the converted form.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    int bytes = sqlite3_column_bytes(stmt_, col);
    return std::string(text ? text : "", static_cast<size_t>(bytes));
}
std::string Row::ColumnName(int col) const {
    const char* name = sqlite3_column_name(stmt_, col);
    return name ? name : "";
}

Database::Database(const std::string& path) : path_(path) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    // Only a path that starts with "file:" is read as a URI; other paths are taken literally.
    if (path.rfind("file:", 0) == 0) flags |= SQLITE_OPEN_URI;
    int rc = sqlite3_open_v2(path.c_str(), &handle_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open may still leave a handle that holds the details, so they are read before
        // it is closed. The destructor does not run when a constructor throws, so the close has to
        // happen here.
        std::string msg = handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc);
        int code = handle_ ? sqlite3_extended_errcode(handle_) : rc;
        int sys = handle_ ? sqlite3_system_errno(handle_) : 0;
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
        throw MakeError(path, code, sys, msg, "open");
    }
    // A statement that meets another connection's lock retries for up to 5000 milliseconds before
    // it fails as busy.
    sqlite3_busy_timeout(handle_, 5000);
    sqlite3_extended_result_codes(handle_, 1);
}

Database::~Database() {
    // Cached statements belong to this object and are finalized before the connection that they
    // depend on is closed.
    for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
    sqlite3_close_v2(handle_);
}

void Database::Fail(const std::string& statement) {
    Fail(statement, sqlite3_errmsg(handle_));
}

void Database::Fail(const std::string& statement, const std::string& sqliteMessage) {
    throw MakeError(path_, sqlite3_extended_errcode(handle_), sqlite3_system_errno(handle_),
                    sqliteMessage, statement);
}

void Database::Execute(const std::string& sql) {
    std::lock_guard lock(mutex_);
    char* err = nullptr;
    if (sqlite3_exec(handle_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is copied before SQLite's buffer is freed, since Fail throws and nothing
        // after it would run.
        std::string msg = err ? err : sqlite3_errmsg(handle_);
        sqlite3_free(err);
        Fail(sql, msg);
    }
}

// The caller must hold mutex_ until it has finished stepping. Statements are shared by exact SQL
// text, so a visitor must not run the same text as the query it is visiting.
sqlite3_stmt* Database::PrepareLocked(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (auto it = cache_.find(sql); it != cache_.end()) {
        stmt = it->second;
        sqlite3_reset(stmt);
        // A reset keeps old bindings. Clearing them makes a parameter left out of params null
        // instead of a value from the previous call.
        sqlite3_clear_bindings(stmt);
    } else {
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(handle_, sql.c_str(), static_cast<int>(sql.size()),
                               SQLITE_PREPARE_PERSISTENT, &stmt, &tail) != SQLITE_OK) {
            Fail(sql);
        }
        // Text with only spaces or comments compiles successfully to no statement at all.
        if (!stmt) throw Error(path_ + ": empty statement", 0, sql);
        ++preparedCount_;
        cache_.emplace(sql, stmt);
    }
    // SQLite numbers parameters from 1, so params[0] binds to index 1. A value beyond the last
    // placeholder makes the bind fail.
    int index = 1;
    for (const Value& v : params) {
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(v)) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (auto* i = std::get_if<std::int64_t>(&v)) {
            rc = sqlite3_bind_int64(stmt, index, *i);
        } else {
            const std::string& s = std::get<std::string>(v);
            // SQLITE_TRANSIENT makes SQLite copy the text, so the statement does not depend on how
            // long params lives.
            rc = sqlite3_bind_text(stmt, index, s.data(), static_cast<int>(s.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) Fail(sql);
        ++index;
    }
    return stmt;
}

void Database::StepAll(sqlite3_stmt* stmt, const std::function<void(sqlite3_stmt*)>& onRow) {
    for (;;) {
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            try {
                onRow(stmt);
            } catch (...) {
                // A throwing visitor must not leave the cached statement half-stepped, which would
                // keep its read open.
                sqlite3_reset(stmt);
                throw;
            }
            continue;
        }
        if (rc == SQLITE_DONE) break;
        std::string sql = sqlite3_sql(stmt) ? sqlite3_sql(stmt) : "";
        sqlite3_reset(stmt);
        Fail(sql);
    }
    sqlite3_reset(stmt);
}

int Database::Run(const std::string& sql, const std::vector<Value>& params) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = PrepareLocked(sql, params);
    StepAll(stmt, [](sqlite3_stmt*) {});
    // The count belongs to the connection, so it is read under the same lock as the statement that
    // produced it.
    return sqlite3_changes(handle_);
}

std::optional<std::int64_t> Database::ScalarInt(const std::string& sql,
                                                const std::vector<Value>& params) {
    std::optional<std::int64_t> result;
    Query(sql, params, [&](const Row& row) {
        // Later rows are still stepped but cannot replace a value already found. With no rows or
        // only nulls the result stays empty, which callers turn into their own default.
        if (!result && row.ColumnCount() > 0 && !row.IsNull(0)) result = row.GetInt(0);
    });
    return result;
}

// The value is shared by the whole connection. A caller pairs it with its own insert by holding a
// Transaction around both calls.
std::int64_t Database::LastInsertRowId() {
    std::lock_guard lock(mutex_);
    return sqlite3_last_insert_rowid(handle_);
}

bool Database::InTransaction() {
    std::lock_guard lock(mutex_);
    return sqlite3_get_autocommit(handle_) == 0;
}

void Database::ExecuteOnce(const std::string& sql) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail) !=
        SQLITE_OK) {
        // Error texts keep only the first 200 bytes, as these statements can be very large.
        Fail(sql.substr(0, 200));
    }
    if (!stmt) throw Error(path_ + ": empty statement", 0, sql.substr(0, 200));
    // The tail points just past the first statement. Only whitespace and semicolons may follow, so
    // "delete from a; " passes while "delete from a; delete from b" is refused before anything
    // runs.
    if (tail) {
        const char* end = sql.c_str() + sql.size();
        for (const char* p = tail; p < end; ++p) {
            if (*p == ' ' || *p == '\n' || *p == '\t' || *p == '\r' || *p == ';') continue;
            sqlite3_finalize(stmt);
            throw Error(path_ + ": more than one statement", 0, sql.substr(0, 200));
        }
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error details are saved first, because finalizing the statement may change what the
        // connection reports.
        std::string msg = sqlite3_errmsg(handle_);
        int code = sqlite3_extended_errcode(handle_);
        int sys = sqlite3_system_errno(handle_);
        sqlite3_finalize(stmt);
        throw MakeError(path_, code, sys, msg, sql.substr(0, 200));
    }
    sqlite3_finalize(stmt);
}

void Database::CopyTo(Database& target) {
    // Both mutexes are taken together, so two copies in opposite directions cannot deadlock.
    std::scoped_lock lock(mutex_, target.mutex_);
    sqlite3_backup* backup = sqlite3_backup_init(target.handle_, "main", handle_, "main");
    if (!backup) target.Fail("backup");
    // A page count of -1 copies the whole database in one step, so any result other than
    // SQLITE_DONE is a failure.
    int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) throw MakeError(target.path_, rc, 0, sqlite3_errstr(rc), "backup");
}

namespace {
// The observer runs inside the statement that changes the row, so it must not use this connection.
void OnRowChange(void* self, int, const char*, const char*, sqlite3_int64) {
    auto* fn = static_cast<std::function<void()>*>(self);
    if (*fn) (*fn)();
}
int OnCommit(void* self) {
    auto* fn = static_cast<std::function<void()>*>(self);
    if (*fn) (*fn)();
    return 0;  // never turns the commit into a rollback
}
int OnWal(void* self, sqlite3*, const char*, int) {
    auto* fn = static_cast<std::function<void()>*>(self);
    if (*fn) (*fn)();
    return SQLITE_OK;
}
}  // namespace

void Database::SetRowChangeObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    rowChangeObserver_ = std::move(observer);
    // SQLite keeps the address of the member, not of the argument, so the function stays reachable
    // after this call returns.
    sqlite3_update_hook(handle_, rowChangeObserver_ ? OnRowChange : nullptr, &rowChangeObserver_);
}

void Database::SetCommitObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    commitObserver_ = std::move(observer);
    sqlite3_commit_hook(handle_, commitObserver_ ? OnCommit : nullptr, &commitObserver_);
}

void Database::SetWalObserver(std::function<void()> observer) {
    std::lock_guard lock(mutex_);
    walObserver_ = std::move(observer);
    // The default hook checkpoints automatically; keep that when no observer is set.
    if (walObserver_) {
        // This hook takes the place of automatic checkpointing, so the log is not checkpointed
        // that way while an observer is set.
        sqlite3_wal_hook(handle_, OnWal, &walObserver_);
    } else {
        sqlite3_wal_autocheckpoint(handle_, 1000);
    }
}

namespace {
// The counter is atomic because all Database objects share it, while each one locks only its own
// mutex.
std::atomic<std::uint64_t> nextSavepoint{1};
}

Transaction::Transaction(Database& db) : db_(db), lock_(db.mutex_) {
    if (!db_.transactionsEnabled_) {
        // Marking it done turns both Commit and the destructor into no-ops.
        done_ = true;
        return;
    }
    // Nonzero autocommit means that no transaction is open. BEGIN IMMEDIATE claims the write lock
    // now, so a conflict shows up before any work is done.
    if (sqlite3_get_autocommit(db_.handle_) != 0) {
        db_.Execute("BEGIN IMMEDIATE");
    } else {
        savepoint_ = "sp" + std::to_string(nextSavepoint++);
        db_.Execute("SAVEPOINT " + savepoint_);
    }
}

void Transaction::Commit() {
    if (done_) return;
    if (savepoint_.empty()) {
        db_.Execute("COMMIT");
    } else {
        // Releasing a savepoint only merges its changes into the enclosing transaction; a rollback
        // further out still undoes them.
        db_.Execute("RELEASE " + savepoint_);
    }
    // This is set only after success, so a failed commit leaves the destructor to roll back.
    done_ = true;
}

Transaction::~Transaction() {
    if (done_) return;
    try {
        if (savepoint_.empty()) {
            // SQLite may already have rolled back by itself after a serious error, and a second
            // ROLLBACK would fail.
            if (sqlite3_get_autocommit(db_.handle_) == 0) db_.Execute("ROLLBACK");
        } else {
            db_.Execute("ROLLBACK TO " + savepoint_);
            // ROLLBACK TO undoes the changes but leaves the savepoint open, so it must also be
            // released.
            db_.Execute("RELEASE " + savepoint_);
        }
    } catch (...) {
        // A failed rollback leaves SQLite to end the transaction itself; nothing more to do here.
    }
}

}  // namespace db
