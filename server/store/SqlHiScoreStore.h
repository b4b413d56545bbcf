#pragma once
#include "store/ConnectionPool.h"
#include "store/HiScoreStore.h"

// The store on a database that serves many connections at once (PostgreSQL): each exchange is
// its own transaction on a connection of the pool; one that the database gave up for a conflict
// with another (or a lost connection) is run again from its start, five attempts in all, and
// then fails.
class SqlHiScoreStore : public HiScoreStore {
public:
    SqlHiScoreStore(ConnectionPool::Factory factory, std::size_t connections);

    bool clientExists(const std::string& client) override;
    Exchange exchange(const std::string& client, bool newClient, const std::vector<HiScoreRecord>& records,
                      std::int32_t maxLength) override;
    std::vector<Entry> top(std::int32_t mode, std::int32_t count) override;
    std::int64_t topGeneration() override;

private:
    ConnectionPool pool_;
};
