#pragma once
#include "hiscores/HiScoreRecord.h"
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The server's tables: the known clients and each client's best entries per mode. Safe to use
// from several threads at once. Failures throw std::runtime_error.
class HiScoreStore {
public:
    struct Entry {
        HiScoreRecord record; // guid holds the entry's place in its mode
        std::string client;
    };

    struct Exchange {
        // The sent unregistered records (guid 0, score above 0) that the store holds, each with
        // its place in its mode as guid; records it did not keep are left out.
        std::vector<HiScoreRecord> registered;
        // Changes whenever a top list of any mode changes, in whatever server instance.
        std::int64_t topGeneration = 0;
    };

    virtual ~HiScoreStore() = default;

    // "postgresql://..." or "postgres://..." opens a PostgreSQL database, anything else is the
    // path of an SQLite file (created when missing). Up to connections threads use it at once.
    static std::unique_ptr<HiScoreStore> open(const std::string& database, std::size_t connections);

    virtual bool clientExists(const std::string& client) = 0;
    // Adds the client when it is new, keeps its records with a score above 0 unless an equal one
    // is kept already, and forgets its entries of a mode beyond its best maxLength.
    virtual Exchange exchange(const std::string& client, bool newClient,
                              const std::vector<HiScoreRecord>& records, std::int32_t maxLength) = 0;
    // The best entries of a mode, best first, with their places.
    virtual std::vector<Entry> top(std::int32_t mode, std::int32_t count) = 0;
    virtual std::int64_t topGeneration() = 0;
};
