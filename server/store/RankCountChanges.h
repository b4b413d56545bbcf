#pragma once
#include "store/SqlConnection.h"
#include <cstdint>
#include <map>
#include <tuple>

// Changes to the bucket counts of places (see RankBuckets), gathered by (mode, level, bucket) so
// that the changes of many entries to a shared bucket become one write. Applied in that order,
// so that two transactions never wait for each other's rows crosswise.
class RankCountChanges {
public:
    // An entry of the score added to the mode (change 1) or taken from it (change -1).
    void add(std::int32_t mode, std::int32_t score, std::int64_t change);
    void merge(const RankCountChanges& other);
    // Writes the changes that do not cancel out.
    void apply(SqlConnection& connection) const;

private:
    std::map<std::tuple<std::int32_t, int, std::int64_t>, std::int64_t> changes_;
};
