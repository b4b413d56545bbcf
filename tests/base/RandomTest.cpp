/*
 * Checks the generator against known numbers, against its range, and against a second generator
 * with the same seed. draw() advances the generator it is given, so two lists match only if both
 * generators start from the same state.
 */
#include "base/Random.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<std::int32_t> draw(Random& random, int count) {
    std::vector<std::int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.next());
    }
    return values;
}

} // namespace

TEST(RandomTest, FollowsThePortableSequenceOfTheCStandard) {
    Random random;
    // An unseeded generator starts as if seeded with 1: 1103515245 + 12345 = 1103527590, and
    // dividing by 65536 gives 16838.
    EXPECT_EQ(draw(random, 5), (std::vector<std::int32_t>{16838, 5758, 10113, 17515, 31051}));
    random.seed(1234567);
    EXPECT_EQ(draw(random, 3), (std::vector<std::int32_t>{30924, 16401, 18891}));
}

TEST(RandomTest, StaysInRangeForSeedsThatWrapTheState) {
    for (std::uint32_t seed : {0u, 1u, 0x7fffffffu, 0x80000000u, 0xffffffffu}) {
        Random random(seed);
        for (int i = 0; i < 1000; ++i) {
            const std::int32_t value = random.next();
            ASSERT_GE(value, 0);
            ASSERT_LE(value, Random::maximum);
        }
    }
}

TEST(RandomTest, SeedingWithATimeUsesTheLow32BitsOfItsSeconds) {
    Random fromTime;
    fromTime.seedWithTime(1766061234);
    Random fixed(1766061234u);
    EXPECT_EQ(draw(fromTime, 10), draw(fixed, 10));
    // Seeding again discards the ten draws already made; 2^32 + 7 keeps only the 7.
    fromTime.seedWithTime((std::int64_t{1} << 32) + 7);
    Random low(7u);
    EXPECT_EQ(draw(fromTime, 10), draw(low, 10));
}

TEST(RandomTest, BelowIsTheRemainderOfTheNextValue) {
    Random a(99);
    Random b(99);
    for (int i = 0; i < 100; ++i) {
        // The two stay in step only because below() uses up exactly one value per call.
        EXPECT_EQ(a.below(5), b.next() % 5);
    }
}
