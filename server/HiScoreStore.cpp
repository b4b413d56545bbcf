/*
 * Chooses the store from the database string: a PostgreSQL URI gets the plain SQL store, and other
 * text is taken as an SQLite path.
 */
#include "HiScoreStore.h"
#include "BatchedHiScoreStore.h"
#include "PostgresConnection.h"
#include "SqlHiScoreStore.h"
#include "SqliteConnection.h"
#include <mutex>

std::unique_ptr<HiScoreStore> HiScoreStore::open(const std::string& database, std::size_t connections) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return std::make_unique<SqlHiScoreStore>(
            [database](bool createSchema) {
                return std::make_unique<PostgresConnection>(database, createSchema);
            },
            connections);
    }
    // The factory shares ownership of this mutex, which thus outlives the call and is common to
    // its SQLite connections.
    auto writerLock = std::make_shared<std::mutex>();
    return std::make_unique<BatchedHiScoreStore>(
        [database, writerLock](bool createSchema) {
            return std::make_unique<SqliteConnection>(database, *writerLock, createSchema);
        },
        connections);
}
