#pragma once
// One SQLite connection, opened in serialized mode, with a cache of prepared statements.
// This is the only place that includes sqlite3.h.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

// A failed statement or a connection problem. The message names the database file and says
// what happened in plain words (the disk is full, the file is damaged, permission denied), or
// gives SQLite's own message for a statement the database refused. The statement itself is kept
// apart for a debug log (TAVROSK_DEBUG=1 writes it to standard error when the error is made).
class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
    Error(const std::string& what, int code, std::string statement)
        : std::runtime_error(what), code_(code), statement_(std::move(statement)) {}
    // SQLite's extended result code; 0 when the error did not come from SQLite.
    int Code() const { return code_; }
    // The disk (or the file system holding the database) had no room left.
    bool IsDiskFull() const;
    const std::string& Statement() const { return statement_; }

  private:
    int code_ = 0;
    std::string statement_;
};

// The plain words for a SQLite result code (and the system's errno behind an I/O error), or
// `sqliteMessage` for codes that are about the statement rather than the file.
std::string PlainCause(int code, int systemErrno, const std::string& sqliteMessage);

// A bound parameter or a column value: NULL, an integer or a text.
using Value = std::variant<std::monostate, std::int64_t, std::string>;

inline Value Int(std::int64_t v) {
    return Value{v};
}
inline Value Text(std::optional<std::string> v) {
    return v ? Value{std::move(*v)} : Value{std::monostate{}};
}

// One result row as read from a statement.
class Row {
  public:
    explicit Row(sqlite3_stmt* stmt) : stmt_(stmt) {}
    int ColumnCount() const;
    bool IsNull(int col) const;
    std::int64_t GetInt(int col) const;
    std::optional<std::string> GetText(int col) const;
    std::string ColumnName(int col) const;

  private:
    sqlite3_stmt* stmt_;
};

class Database;

// Nested transactions become savepoints; the outermost one is BEGIN IMMEDIATE … COMMIT.
// Destroying an uncommitted transaction rolls it back. While a transaction is open, other
// threads' statements wait for it, so one thread's half-done work is never mixed with another's.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    Database& db_;
    std::unique_lock<std::recursive_mutex> lock_;  // other threads wait until this one ends
    std::string savepoint_;                        // empty for the outermost transaction
    bool done_ = false;
};

class Database {
  public:
    // Opens (and creates) the file; ":memory:" gives a private in-memory database.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& Path() const { return path_; }

    // Runs one or more statements without results (raw SQL, trusted text only).
    void Execute(const std::string& sql);
    // Runs one statement with bound parameters; returns the number of changed rows.
    int Run(const std::string& sql, const std::vector<Value>& params = {});
    // Runs one statement and hands every result row to the visitor.
    template <class Visitor>
    void Query(const std::string& sql, const std::vector<Value>& params, Visitor&& visit) {
        std::lock_guard lock(mutex_);
        sqlite3_stmt* stmt = PrepareLocked(sql, params);
        StepAll(stmt, [&](sqlite3_stmt* s) { visit(Row(s)); });
    }
    // First column of the first row, if there is one.
    std::optional<std::int64_t> ScalarInt(const std::string& sql,
                                          const std::vector<Value>& params = {});

    std::int64_t LastInsertRowId();
    bool InTransaction();

    // Runs exactly one statement without keeping it in the cache (large one-off texts such as a
    // multi-row insert). Refuses a text that holds more than one statement.
    void ExecuteOnce(const std::string& sql);

    // Copies this whole database over `target`'s main database (online backup).
    void CopyTo(Database& target);

    // Observers for tests and diagnostics, run on the thread that makes the change; an empty
    // function removes the observer. Row changes: after each row inserted, updated or deleted.
    // Commit: when a transaction begins to commit (nothing written yet). Wal: when a commit has
    // been written to the write-ahead log (WAL mode only).
    void SetRowChangeObserver(std::function<void()> observer);
    // For measurements only: with transactions off, a Transaction just holds the lock and every
    // statement commits on its own (autocommit), as if there were no transactions at all.
    void SetTransactionsEnabled(bool on) { transactionsEnabled_ = on; }
    void SetCommitObserver(std::function<void()> observer);
    void SetWalObserver(std::function<void()> observer);

    // How many statements have been compiled since the connection opened (the cache's misses).
    std::uint64_t PreparedCount() const { return preparedCount_; }

    sqlite3* Handle() const { return handle_; }
    std::recursive_mutex& Mutex() { return mutex_; }

  private:
    friend class Transaction;
    sqlite3_stmt* PrepareLocked(const std::string& sql, const std::vector<Value>& params);
    void StepAll(sqlite3_stmt* stmt, const std::function<void(sqlite3_stmt*)>& onRow);
    [[noreturn]] void Fail(const std::string& statement);
    [[noreturn]] void Fail(const std::string& statement, const std::string& sqliteMessage);

    std::string path_;
    sqlite3* handle_ = nullptr;
    std::recursive_mutex mutex_;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::uint64_t preparedCount_ = 0;
    bool transactionsEnabled_ = true;
    std::function<void()> rowChangeObserver_;
    std::function<void()> commitObserver_;
    std::function<void()> walObserver_;
};

}  // namespace db
