/*
 * Answers the high score store's calls on pooled SQL connections, leaving the statements to
 * SqlExchange. Plain reads run once on a connection taken for that call. An exchange finds the
 * records already kept, writes only when something is new, then reads the answer, and starts over
 * when an error is marked as retryable.
 */
#include "store/SqlHiScoreStore.h"
#include "store/SqlError.h"
#include "store/SqlExchange.h"

namespace {

// Writers take their locks in one order, so conflicts are rare: one that keeps coming back
// is a fault to be reported rather than waited out.
constexpr int attempts = 5;

} // namespace

SqlHiScoreStore::SqlHiScoreStore(ConnectionPool::Factory factory, std::size_t connections)
    : pool_(std::move(factory), connections) {}

bool SqlHiScoreStore::clientExists(const std::string& client) {
    const auto connection = pool_.acquire();
    return !connection->run(StoreSql::clientExists, {client}).empty();
}

HiScoreStore::Exchange SqlHiScoreStore::exchange(const std::string& client, bool newClient,
                                                 const std::vector<HiScoreRecord>& records,
                                                 std::int32_t maxLength) {
    for (int attempt = 1;; ++attempt) {
        const auto connection = pool_.acquire();
        try {
            // rows is built afresh in each attempt: writeAlone() changes it, so after a failed
            // write it may no longer match the tables.
            SqlExchange::Rows rows = SqlExchange::findKept(*connection, client, newClient, records);
            if (SqlExchange::needsWrite(newClient, records, rows)) {
                SqlExchange::writeAlone(*connection, client, newClient, records, maxLength, rows);
            }
            return SqlExchange::answer(*connection, records, rows);
        } catch (const SqlError& error) {
            // A retryable error in attempts 1 to 4 goes round again; in the fifth, or when it is
            // not retryable, it reaches the caller.
            if (!error.retryable() || attempt == attempts) {
                throw;
            }
        }
    }
}

std::vector<HiScoreStore::Entry> SqlHiScoreStore::top(std::int32_t mode, std::int32_t count) {
    const auto connection = pool_.acquire();
    return SqlExchange::top(*connection, mode, count);
}

std::int64_t SqlHiScoreStore::topGeneration() {
    const auto connection = pool_.acquire();
    return SqlExchange::generation(*connection);
}
