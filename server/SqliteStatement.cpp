/*
 * Wraps one SQLite statement from preparing to finalizing: bind() fills its parameters, step()
 * runs it row by row, and integer() and text() read the row that step() last reached, with columns
 * counted from 0.
 */
#include "SqliteStatement.h"
#include <sqlite3.h>
#include <stdexcept>

namespace {

void check(sqlite3* db, int result) {
    if (result != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(db));
    }
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db) {
    check(db_, sqlite3_prepare_v2(db_, sql, -1, &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    check(db_, sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may be gone by the time
    // step() runs.
    check(db_,
          sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
    return *this;
}

bool SqliteStatement::step() {
    const int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        throw std::runtime_error(sqlite3_errmsg(db_));
    }
    return false;
}

std::int64_t SqliteStatement::integer(int column) {
    return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::text(int column) {
    // The text is fetched first: that may convert the value, and the byte count has to be that of
    // the converted text.
    const auto* bytes = sqlite3_column_text(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}
