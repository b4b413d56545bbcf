#pragma once
#include "store/SqlConnection.h"
#include <string>

struct pg_conn;

// A connection to a PostgreSQL database through libpq, with the store's statements prepared on
// the server. Texts travel as raw bytes (the players' texts are 8-bit, stored as bytea), numbers
// as decimal text. A connection the database dropped is reopened by the next statement, which
// then fails as retryable.
class PostgresConnection : public SqlConnection {
public:
    // Connects with the "postgresql://..." address and, when createSchema, makes the tables
    // (under an advisory lock, so instances starting together do not race); throws SqlError.
    PostgresConnection(const std::string& address, bool createSchema);
    ~PostgresConnection() override;

    std::vector<SqlRow> run(StoreSql statement, const std::vector<SqlValue>& parameters) override;
    void execute(const char* sql) override;
    void begin() override;
    void commit() override;
    void rollback() noexcept override;

private:
    void connect();
    void prepare();
    void createSchema();
    // Throws for a failed result (freeing it; a good one stays the caller's); SqlError is
    // retryable for a conflict or a lost connection.
    void check(struct pg_result* result);

    std::string address_;
    pg_conn* connection_ = nullptr;
};
