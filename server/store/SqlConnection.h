#pragma once
#include "store/SqlValue.h"
#include "store/StoreSql.h"
#include <vector>

// One connection to the store's database with the store's statements prepared. Used by one
// thread at a time. Failures throw SqlError.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs the statement with its parameters (?1 first); the rows it gives.
    virtual std::vector<SqlRow> run(StoreSql statement, const std::vector<SqlValue>& parameters) = 0;
    // Runs fixed SQL text of the server's own (no outside value ever enters it).
    virtual void execute(const char* sql) = 0;
    // A write transaction; begin waits for other writers where the database needs that.
    virtual void begin() = 0;
    virtual void commit() = 0;
    // Never throws: a transaction that is gone needs no undoing.
    virtual void rollback() noexcept = 0;
};
