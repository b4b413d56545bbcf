#pragma once
#include "hiscores/HiScoreRecord.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

// The server's tables in one SQLite file: the known clients and each client's best entries per
// mode. Every statement is prepared with bound parameters. One thread at a time.
class HiScoreStore {
public:
    struct Entry {
        HiScoreRecord record; // guid holds the entry's place in its mode
        std::string client;
    };

    // Opens or creates the file; throws std::runtime_error when it cannot.
    explicit HiScoreStore(const std::string& path);
    ~HiScoreStore();
    HiScoreStore(const HiScoreStore&) = delete;
    HiScoreStore& operator=(const HiScoreStore&) = delete;

    void begin();
    void commit();
    void rollback();

    bool clientExists(const std::string& client);
    void addClient(const std::string& client);
    // Keeps the record for the client unless an equal one is kept already; returns its row id.
    std::int64_t keep(const std::string& client, const HiScoreRecord& record);
    // Forgets the client's entries of the mode beyond its best count.
    void trim(const std::string& client, std::int32_t mode, std::int32_t count);
    // 1 + the entries of the mode ranked above: higher scores, and equal scores kept earlier.
    std::int32_t placeOf(std::int32_t mode, std::int32_t score, std::int64_t row);
    // Row id of the client's record equal to this one, if kept.
    std::optional<std::int64_t> find(const std::string& client, const HiScoreRecord& record);
    // The best entries of a mode, best first, with their places.
    std::vector<Entry> top(std::int32_t mode, std::int32_t count);

private:
    void execute(const char* sql);

    sqlite3* db_ = nullptr;
};
