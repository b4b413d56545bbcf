#include "SeededDatabase.h"
#include "HiScoreStore.h"
#include <chrono>
#include <filesystem>
#include <random>

SeededDatabase::SeededDatabase(const std::string& folder, std::size_t records)
    : folder_(folder), path_(folder + "/seed-" + std::to_string(records) + ".sqlite") {
    const auto started = std::chrono::steady_clock::now();
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(path_ + suffix);
    }
    const auto store = HiScoreStore::open(path_, 1);
    std::mt19937 random(static_cast<std::uint32_t>(records));
    std::uniform_int_distribution<std::int32_t> score(1, 1000000);
    const std::size_t players = (records + 29) / 30;
    for (std::size_t p = 0; p < players; ++p) {
        std::vector<HiScoreRecord> tables;
        for (std::int32_t mode = 0; mode < 3; ++mode) {
            for (int i = 0; i < 10; ++i) {
                HiScoreRecord record;
                record.mode = mode;
                record.score = score(random);
                record.name = "seed" + std::to_string(p);
                record.country = "XX";
                tables.push_back(record);
            }
        }
        char identity[33];
        std::snprintf(identity, sizeof identity, "%032zx", p);
        store->exchange(identity, true, tables, 10);
    }
    seconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::string SeededDatabase::copy(const std::string& name) const {
    const std::string target = folder_ + "/" + name + ".sqlite";
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(target + suffix);
    }
    std::filesystem::copy_file(path_, target);
    return target;
}
