/*
 * Runs the store's statements on one SQLite file. The constructor opens the file, applies the
 * settings, creates the tables if asked and only then prepares the statements, which run() picks
 * by their StoreSql number. Writers go through begin() and then commit() or rollback(), which also
 * take and release the mutex shared with the other connections given the same one.
 */
#include "store/SqliteConnection.h"
#include "store/SqlError.h"
#include <cstring>
#include <sqlite3.h>

namespace {

// Each statement tolerates what exists, so the text can run on a file already set up.
// AUTOINCREMENT ids only grow, so among equal scores the lower id is the earlier entry, the order
// both entry indexes keep.
constexpr const char* schema = R"sql(
CREATE TABLE IF NOT EXISTS clients (
    guid TEXT PRIMARY KEY,
    created INTEGER NOT NULL DEFAULT (strftime('%s', 'now'))
);
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    client TEXT NOT NULL REFERENCES clients(guid),
    mode INTEGER NOT NULL,
    score INTEGER NOT NULL,
    name TEXT NOT NULL,
    email TEXT NOT NULL,
    country TEXT NOT NULL,
    extended_info TEXT NOT NULL,
    UNIQUE (client, mode, score, name, email, country, extended_info)
);
CREATE INDEX IF NOT EXISTS entries_by_rank ON entries (mode, score DESC, id);
CREATE INDEX IF NOT EXISTS entries_by_client ON entries (client, mode, score DESC, id);
CREATE TABLE IF NOT EXISTS rank_counts (
    mode INTEGER NOT NULL,
    level INTEGER NOT NULL,
    bucket INTEGER NOT NULL,
    n INTEGER NOT NULL,
    PRIMARY KEY (mode, level, bucket)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS meta (
    key TEXT PRIMARY KEY,
    value INTEGER NOT NULL
);
)sql";

} // namespace

SqliteConnection::SqliteConnection(const std::string& path, std::mutex& writerLock, bool createSchema)
    : writerLock_(writerLock) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite may hand back a handle even when opening fails; it carries the message and still
        // has to be closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw SqlError("cannot open " + path + ": " + message, false);
    }
    try {
        sqlite3_busy_timeout(db_, 5000);
        // No memory-mapped reads: each read transaction after another connection's commit would
        // unmap and map the whole file again, which costs more than the reads themselves.
        execute("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
        // The tables must exist before the loop below, as SQLite cannot prepare a statement on a
        // missing table.
        if (createSchema) {
            this->createSchema();
        }
        for (const char* text : storeSqlTexts(SqlDialect::sqlite)) {
            statements_.push_back(std::make_unique<SqliteStatement>(db_, text));
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so its work is done here.
        // Statements go before the close, because sqlite3_close refuses a connection that still
        // has some.
        statements_.clear();
        fixed_.clear();
        sqlite3_close(db_);
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();
    fixed_.clear();
    sqlite3_close(db_);
}

void SqliteConnection::createSchema() {
    // Outside the try: a begin() that fails has released the lock itself and leaves nothing to
    // roll back.
    begin();
    try {
        execute(schema);
        SqliteStatement upgraded(db_, "SELECT 1 FROM meta WHERE key = 'rank_counts'");
        // The upgrade adds the row looked for here, so the bucket counts are filled once and a
        // later start skips it.
        if (upgraded.run({}).empty()) {
            execute(rankCountsUpgrade);
        }
        commit();
    } catch (...) {
        rollback();
        throw;
    }
}

void SqliteConnection::execute(const char* sql) {
    // Only for the fixed texts of the server: they carry no outside value. A single statement
    // (no ";": transactions and savepoints, run for every exchange) is prepared once and kept;
    // several in one text (the schema, the settings) go through sqlite3_exec.
    if (std::strchr(sql, ';') == nullptr) {
        auto kept = fixed_.find(std::string_view(sql));
        if (kept == fixed_.end()) {
            kept = fixed_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
        }
        kept->second->run({});
        return;
    }
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw SqlError(message, false);
    }
}

std::vector<SqlRow> SqliteConnection::run(StoreSql statement, const std::vector<SqlValue>& parameters) {
    return statements_[static_cast<std::size_t>(statement)]->run(parameters);
}

void SqliteConnection::begin() {
    // The mutex comes before BEGIN IMMEDIATE, so threads sharing it queue here and SQLite's busy
    // timeout is left for other processes.
    writing_ = std::unique_lock(writerLock_);
    try {
        execute("BEGIN IMMEDIATE");
    } catch (...) {
        writing_.unlock();
        throw;
    }
}

void SqliteConnection::commit() {
    // If COMMIT throws, the lock stays held, and the caller's rollback() then ends the transaction
    // and releases it.
    execute("COMMIT");
    writing_.unlock();
}

void SqliteConnection::rollback() noexcept {
    // Calls SQLite directly because execute() can throw and this method must not; the result is
    // ignored.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (writing_.owns_lock()) {
        writing_.unlock();
    }
}

std::vector<std::string> SqliteConnection::plan(StoreSql statement) {
    return statements_[static_cast<std::size_t>(statement)]->plan();
}
