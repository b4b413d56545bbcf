/*
 * Builds an SQLite file of generated players once in the constructor, then hands out file copies
 * of it under other names. Sixteen threads share one store and split the players by number,
 * without a lock here. Each player's records depend only on its number and the requested size, so
 * thread timing does not change them.
 */
#include "SeededDatabase.h"
#include "store/HiScoreStore.h"
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

namespace {

// Players are written from this many threads at once, so that the store's writer takes many of
// them in one transaction.
constexpr std::size_t seedingThreads = 16;

// The 30 records of one player, the same for a player of that number whatever thread writes it.
std::vector<HiScoreRecord> tablesOf(std::size_t player, std::size_t records) {
    // Mixing the size into the seed gives the same player different scores in databases of
    // different sizes.
    std::mt19937 random(static_cast<std::uint32_t>(records * 1000003 + player));
    std::uniform_int_distribution<std::int32_t> score(1, 1000000);
    std::vector<HiScoreRecord> tables;
    for (std::int32_t mode = 0; mode < 3; ++mode) {
        for (int i = 0; i < 10; ++i) {
            HiScoreRecord record;
            record.mode = mode;
            record.score = score(random);
            record.name = "seed" + std::to_string(player);
            record.country = "XX";
            tables.push_back(record);
        }
    }
    return tables;
}

} // namespace

SeededDatabase::SeededDatabase(const std::string& folder, std::size_t records)
    : folder_(folder), path_(folder + "/seed-" + std::to_string(records) + ".sqlite") {
    const auto started = std::chrono::steady_clock::now();
    // A -wal file left from an earlier database of this name could be replayed by SQLite into the
    // new one.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path_ + suffix);
    }
    const auto store = HiScoreStore::open(path_, seedingThreads);
    // Rounds up to whole players: 1,000 records give 34 players and so 1,020 records.
    const std::size_t players = (records + 29) / 30;
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < seedingThreads; ++t) {
        threads.emplace_back([&, t] {
            // Thread 3 takes players 3, 19, 35 and so on, so no two threads write the same one.
            for (std::size_t p = t; p < players; p += seedingThreads) {
                char identity[33];
                // The number as 32 zero-padded hex digits plus the terminator, so player 31 ends
                // in 1f.
                std::snprintf(identity, sizeof identity, "%032zx", p);
                store->exchange(identity, true, tablesOf(p, records), 10);
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::string SeededDatabase::copy(const std::string& name) const {
    const std::string target = folder_ + "/" + name + ".sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(target + suffix);
    }
    // Without the removal above, copy_file would throw on a target that already exists.
    std::filesystem::copy_file(path_, target);
    return target;
}
