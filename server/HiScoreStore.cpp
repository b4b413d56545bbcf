#include "HiScoreStore.h"
#include "SqliteStatement.h"
#include <sqlite3.h>
#include <stdexcept>

namespace {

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
)sql";

SqliteStatement& bindRecord(SqliteStatement& statement, const std::string& client,
                            const HiScoreRecord& record) {
    return statement.bind(1, client)
        .bind(2, record.mode)
        .bind(3, record.score)
        .bind(4, record.name)
        .bind(5, record.email)
        .bind(6, record.country)
        .bind(7, record.extendedInfo);
}

} // namespace

HiScoreStore::HiScoreStore(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("cannot open " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
    execute("PRAGMA foreign_keys = ON");
    execute(schema);
}

HiScoreStore::~HiScoreStore() {
    sqlite3_close(db_);
}

void HiScoreStore::execute(const char* sql) {
    // Only for the fixed texts of this file: they carry no outside value.
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error(message);
    }
}

void HiScoreStore::begin() {
    execute("BEGIN IMMEDIATE");
}

void HiScoreStore::commit() {
    execute("COMMIT");
}

void HiScoreStore::rollback() {
    execute("ROLLBACK");
}

bool HiScoreStore::clientExists(const std::string& client) {
    SqliteStatement statement(db_, "SELECT 1 FROM clients WHERE guid = ?1");
    return statement.bind(1, client).step();
}

void HiScoreStore::addClient(const std::string& client) {
    SqliteStatement statement(db_, "INSERT INTO clients (guid) VALUES (?1)");
    statement.bind(1, client).step();
}

std::int64_t HiScoreStore::keep(const std::string& client, const HiScoreRecord& record) {
    SqliteStatement insert(db_, "INSERT OR IGNORE INTO entries (client, mode, score, name, email, country, "
                                "extended_info) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    bindRecord(insert, client, record).step();
    return find(client, record).value_or(0);
}

std::optional<std::int64_t> HiScoreStore::find(const std::string& client, const HiScoreRecord& record) {
    SqliteStatement statement(db_,
                              "SELECT id FROM entries WHERE client = ?1 AND mode = ?2 AND score = ?3 AND "
                              "name = ?4 AND email = ?5 AND country = ?6 AND extended_info = ?7");
    if (bindRecord(statement, client, record).step()) {
        return statement.integer(0);
    }
    return std::nullopt;
}

void HiScoreStore::trim(const std::string& client, std::int32_t mode, std::int32_t count) {
    SqliteStatement statement(db_, "DELETE FROM entries WHERE client = ?1 AND mode = ?2 AND id NOT IN "
                                   "(SELECT id FROM entries WHERE client = ?1 AND mode = ?2 "
                                   "ORDER BY score DESC, id LIMIT ?3)");
    statement.bind(1, client).bind(2, mode).bind(3, count).step();
}

std::int32_t HiScoreStore::placeOf(std::int32_t mode, std::int32_t score, std::int64_t row) {
    SqliteStatement statement(db_, "SELECT COUNT(*) FROM entries WHERE mode = ?1 AND "
                                   "(score > ?2 OR (score = ?2 AND id < ?3))");
    statement.bind(1, mode).bind(2, score).bind(3, row).step();
    return static_cast<std::int32_t>(statement.integer(0) + 1);
}

std::vector<HiScoreStore::Entry> HiScoreStore::top(std::int32_t mode, std::int32_t count) {
    SqliteStatement statement(db_, "SELECT client, score, name, email, country, extended_info FROM entries "
                                   "WHERE mode = ?1 ORDER BY score DESC, id LIMIT ?2");
    statement.bind(1, mode).bind(2, count);
    std::vector<Entry> entries;
    while (statement.step()) {
        Entry entry;
        entry.client = statement.text(0);
        entry.record.mode = mode;
        entry.record.score = static_cast<std::int32_t>(statement.integer(1));
        entry.record.name = statement.text(2);
        entry.record.email = statement.text(3);
        entry.record.country = statement.text(4);
        entry.record.extendedInfo = statement.text(5);
        entry.record.guid = static_cast<std::int32_t>(entries.size() + 1);
        entries.push_back(std::move(entry));
    }
    return entries;
}
