/*
 * Maps a score to its bucket on each level and to the bucket ranges that together cover the higher
 * scores.
 */
#include "store/RankBuckets.h"

std::array<std::int64_t, RankBuckets::levels> RankBuckets::bucketsOf(std::int32_t score) {
    std::array<std::int64_t, levels> buckets{};
    for (int level = 0; level < levels; ++level) {
        buckets[static_cast<std::size_t>(level)] = static_cast<std::int64_t>(score) >> (8 * level);
    }
    return buckets;
}

std::array<RankBuckets::Range, RankBuckets::levels> RankBuckets::rangesAbove(std::int32_t score) {
    // A score of 1000 gives 1001 to 1023, then 4 to 255, 1 to 255 and 1 to 255.
    std::array<Range, levels> ranges{};
    const auto buckets = bucketsOf(score);
    for (std::size_t level = 0; level < levels; ++level) {
        // Same bucket on the next level up: the same upper bits.
        ranges[level] = {buckets[level] + 1, buckets[level] | 0xff};
    }
    return ranges;
}
