#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// One prepared SQL statement. Values only ever enter through bind(), so no outside text becomes
// part of the SQL. Failures throw std::runtime_error with SQLite's message.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    // Advances to the next row; false when there is none (or the statement has run).
    bool step();
    std::int64_t integer(int column);
    std::string text(int column);

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};
