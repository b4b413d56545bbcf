#pragma once
#include <array>
#include <cstdint>

// Places without counting the entries above: each entry counts once in one bucket per level (its
// score shifted right by 0, 8, 16 and 24 bits). The entries with a higher score are those in the
// buckets above the score's own on each level that share its next level's bucket: at most four
// ranges of at most 255 buckets, whatever the number of entries.
class RankBuckets {
public:
    static constexpr int levels = 4;

    struct Range {
        std::int64_t low;
        std::int64_t high;
    };

    // The bucket of a score on each level.
    static std::array<std::int64_t, levels> bucketsOf(std::int32_t score);
    // The bucket ranges on each level that hold exactly the higher scores (a range may be empty).
    static std::array<Range, levels> rangesAbove(std::int32_t score);
};
