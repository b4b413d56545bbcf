#include "store/HiScoreStore.h"
#include "store/BatchedHiScoreStore.h"
#include "store/PostgresConnection.h"
#include "store/SqlHiScoreStore.h"
#include "store/SqliteConnection.h"
#include <algorithm>
#include <mutex>

namespace {

constexpr std::size_t maxPostgresConnections = 16;

} // namespace

std::unique_ptr<HiScoreStore> HiScoreStore::open(const std::string& database, std::size_t connections) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        // Each connection is a PostgreSQL process: a few per instance leave room for more
        // instances within the database's max_connections (100 by default).
        return std::make_unique<SqlHiScoreStore>(
            [database](bool createSchema) {
                return std::make_unique<PostgresConnection>(database, createSchema);
            },
            std::min(connections, maxPostgresConnections));
    }
    auto writerLock = std::make_shared<std::mutex>();
    return std::make_unique<BatchedHiScoreStore>(
        [database, writerLock](bool createSchema) {
            return std::make_unique<SqliteConnection>(database, *writerLock, createSchema);
        },
        connections);
}
