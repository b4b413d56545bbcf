/*
 * Wraps one prepared SQLite statement for repeated use. run() resets it, binds the parameters,
 * steps through to the end and copies the rows out, so the result does not depend on the statement
 * afterwards. Every failing SQLite result that is checked becomes an SqlError, retryable only when
 * a step finds the database busy.
 */
#include "store/SqliteStatement.h"
#include "store/SqlError.h"
#include <sqlite3.h>

namespace {

void check(sqlite3* db, int result) {
    if (result != SQLITE_OK) {
        throw SqlError(sqlite3_errmsg(db), false);
    }
}

// Anything but an integer is read as text, and NULL becomes an empty string. The text is fetched
// before its size, since fetching may convert the value and change the byte count.
SqlValue column(sqlite3_stmt* statement, int index) {
    if (sqlite3_column_type(statement, index) == SQLITE_INTEGER) {
        return static_cast<std::int64_t>(sqlite3_column_int64(statement, index));
    }
    const auto* bytes = sqlite3_column_text(statement, index);
    const int size = sqlite3_column_bytes(statement, index);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string();
}

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) : db_(db), sql_(sql) {
    check(db_, sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

void SqliteStatement::bind(int index, const SqlValue& value) {
    if (const auto* number = std::get_if<std::int64_t>(&value)) {
        check(db_, sqlite3_bind_int64(statement_, index, *number));
    } else {
        const std::string& text = std::get<std::string>(value);
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the parameter need not outlive the
        // call.
        check(db_, sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                                     SQLITE_TRANSIENT));
    }
}

std::vector<SqlRow> SqliteStatement::run(const std::vector<SqlValue>& parameters) {
    sqlite3_reset(statement_);
    // A reset keeps the old bindings; clearing them makes a parameter left out NULL rather than
    // the previous run's value.
    sqlite3_clear_bindings(statement_);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        bind(static_cast<int>(i + 1), parameters[i]);
    }
    std::vector<SqlRow> rows;
    const int columns = sqlite3_column_count(statement_);
    for (;;) {
        const int result = sqlite3_step(statement_);
        if (result == SQLITE_DONE) {
            break;
        }
        if (result != SQLITE_ROW) {
            // The message is taken before the reset, which is itself a call on the connection and
            // could change it.
            const std::string message = sqlite3_errmsg(db_);
            sqlite3_reset(statement_);
            throw SqlError(message, result == SQLITE_BUSY);
        }
        SqlRow row;
        for (int i = 0; i < columns; ++i) {
            row.push_back(column(statement_, i));
        }
        rows.push_back(std::move(row));
    }
    // Resetting at once ends the statement's hold on its read transaction instead of leaving that
    // to the next run.
    sqlite3_reset(statement_);
    return rows;
}

std::vector<std::string> SqliteStatement::plan() {
    SqliteStatement explain(db_, ("EXPLAIN QUERY PLAN " + sql_).c_str());
    std::vector<std::string> lines;
    for (const SqlRow& row : explain.run({})) {
        // The last column of a query plan row is its readable description.
        lines.push_back(std::get<std::string>(row.back()));
    }
    return lines;
}
