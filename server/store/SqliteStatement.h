#pragma once
#include "store/SqlValue.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement, reused: run() resets it each time. Values only ever enter through
// parameters, so no outside text becomes part of the SQL. Failures throw SqlError.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Runs to the end with the parameters (?1 first); the rows.
    std::vector<SqlRow> run(const std::vector<SqlValue>& parameters);
    // What SQLite plans for it, one line per step ("SEARCH entries USING INDEX ...").
    std::vector<std::string> plan();

private:
    void bind(int index, const SqlValue& value);

    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
    std::string sql_;
};
