/*
 * Sums count changes per bucket in an ordered map, which add and merge fill and apply writes out.
 */
#include "store/RankCountChanges.h"
#include "store/RankBuckets.h"

void RankCountChanges::add(std::int32_t mode, std::int32_t score, std::int64_t change) {
    const auto buckets = RankBuckets::bucketsOf(score);
    for (int level = 0; level < RankBuckets::levels; ++level) {
        changes_[{mode, level, buckets[static_cast<std::size_t>(level)]}] += change;
    }
}

void RankCountChanges::merge(const RankCountChanges& other) {
    for (const auto& [key, change] : other.changes_) {
        changes_[key] += change;
    }
}

void RankCountChanges::apply(SqlConnection& connection) const {
    for (const auto& [key, change] : changes_) {
        // An entry inserted and then trimmed leaves +1 and -1 in each of its four buckets; a sum
        // of 0 needs no write.
        if (change != 0) {
            const auto& [mode, level, bucket] = key;
            connection.run(StoreSql::countRank, {std::int64_t{mode}, std::int64_t{level}, bucket, change});
        }
    }
}
