#pragma once
#include "store/SqlConnection.h"
#include "store/SqliteStatement.h"
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

// A connection to the SQLite file in WAL mode: readers never wait for the writer, and a commit is
// safe when the process is killed (synchronous NORMAL; only a power cut may lose the last ones).
// Write transactions of one process take turns on the shared writer lock rather than SQLite's
// busy waiting; other processes are waited for up to five seconds.
class SqliteConnection : public SqlConnection {
public:
    // Opens or creates the file and, when createSchema, its tables; throws SqlError.
    SqliteConnection(const std::string& path, std::mutex& writerLock, bool createSchema);
    ~SqliteConnection() override;

    std::vector<SqlRow> run(StoreSql statement, const std::vector<SqlValue>& parameters) override;
    void execute(const char* sql) override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;

    // EXPLAIN QUERY PLAN of one of the store's statements.
    std::vector<std::string> plan(StoreSql statement);

private:
    void createSchema();

    sqlite3* db_ = nullptr;
    std::mutex& writerLock_;
    std::unique_lock<std::mutex> writing_;
    std::vector<std::unique_ptr<SqliteStatement>> statements_;
    // The fixed single statements that execute() ran, prepared, by their text.
    std::map<std::string, std::unique_ptr<SqliteStatement>, std::less<>> fixed_;
};
