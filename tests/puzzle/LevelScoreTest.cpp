/*
 * Checks the scoring arithmetic against exact whole numbers: a layout bonus that shrinks with
 * time, a time bonus and a rotation bonus, and their sum. The result of layoutBonusAt() is passed
 * into compute(), which keeps it as it is and adds the other two. Further tests feed in zero,
 * negative, infinite, NaN and extreme values and expect results that still fit a 32-bit count.
 */
#include "puzzle/LevelScore.h"
#include <gtest/gtest.h>
#include <limits>

TEST(LevelScoreTest, EasyExampleTotals7303) {
    // The expected layout values match budget * e^(-seconds / 1000) with the fraction dropped:
    // 5000 * e^-0.04 is 4803.9, so 4803.
    const std::int32_t layout = LevelScore::layoutBonusAt(250 * 20, 40.0f);
    EXPECT_EQ(layout, 4803);
    const LevelScore score = LevelScore::compute(Mode::Easy, layout, 40.0f, 12, 9);
    EXPECT_EQ(score.layoutBonus, 4803);
    EXPECT_EQ(score.timeBonus, 1250);
    EXPECT_EQ(score.rotationBonus, 1250);
    EXPECT_EQ(score.total, 7303);
}

TEST(LevelScoreTest, LayoutBonusShrinksWithTime) {
    EXPECT_EQ(LevelScore::layoutBonusAt(25000, 0.0f), 25000);
    EXPECT_EQ(LevelScore::layoutBonusAt(25000, 1000.0f), 9196);
    // A clock run backwards cannot raise the bonus above the budget.
    EXPECT_EQ(LevelScore::layoutBonusAt(25000, -1.0e9f), 25000);
    EXPECT_EQ(LevelScore::layoutBonusAt(25000, std::numeric_limits<float>::infinity()), 0);
}

TEST(LevelScoreTest, RotationBonusFallsWithEachTurnBeyondTheMinimum) {
    struct Case {
        Mode mode;
        std::int32_t made;
        std::int32_t minimal;
        std::int32_t bonus;
    };
    // The mode's full bonus is divided by one plus the extra turns, fraction dropped: Normal with
    // 109 made against 9 gives 50000 / 101 = 495. Fewer turns than the minimum earn no more than
    // the full bonus.
    const Case cases[] = {
        {Mode::Easy, 9, 9, 5000},    {Mode::Normal, 9, 9, 50000}, {Mode::Hard, 9, 9, 500000},
        {Mode::Expert, 9, 9, 100},   {Mode::Easy, 5, 9, 5000},    {Mode::Hard, 0, 40, 500000},
        {Mode::Easy, 10, 9, 2500},   {Mode::Easy, 11, 9, 1666},   {Mode::Hard, 10, 9, 250000},
        {Mode::Hard, 11, 9, 166666}, {Mode::Normal, 109, 9, 495},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelScore::compute(c.mode, 0, 10.0f, c.made, c.minimal).rotationBonus, c.bonus)
            << "mode " << modes::number(c.mode) << " made " << c.made << " minimal " << c.minimal;
    }
}

TEST(LevelScoreTest, TimeBonusDividesTheModesScaleByTheTimePlayed) {
    EXPECT_EQ(LevelScore::compute(Mode::Easy, 0, 40.0f, 0, 0).timeBonus, 1250);
    EXPECT_EQ(LevelScore::compute(Mode::Normal, 0, 40.0f, 0, 0).timeBonus, 12500);
    EXPECT_EQ(LevelScore::compute(Mode::Hard, 0, 40.0f, 0, 0).timeBonus, 125000);
    EXPECT_EQ(LevelScore::compute(Mode::Expert, 0, 40.0f, 0, 0).timeBonus, 25);
    EXPECT_EQ(LevelScore::compute(Mode::Hard, 0, 3.0f, 0, 0).timeBonus, 1666666);
}

TEST(LevelScoreTest, NoTimeOrATinyTimeStillGivesAFiniteScoreInRange) {
    for (float elapsed : {0.0f, 0.001f, 1.0e-30f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        const LevelScore score = LevelScore::compute(Mode::Hard, 56250, elapsed, 0, 0);
        // Hard's scale of 5000000 over 0.01 gives 500000000, so each of these times scores like a
        // hundredth of a second.
        EXPECT_EQ(score.timeBonus, 500000000) << elapsed;
        EXPECT_EQ(score.total, 56250 + 500000 + 500000000) << elapsed;
    }
}

TEST(LevelScoreTest, HugeCountsStayInRange) {
    const std::int32_t most = std::numeric_limits<std::int32_t>::max();
    const LevelScore score = LevelScore::compute(Mode::Hard, most, 0.0f, 0, 0);
    // The layout bonus alone fills the range, so adding the others must stop at the limit instead
    // of wrapping.
    EXPECT_EQ(score.total, most);
    // The difference between these counts does not fit 32 bits; a wrapped one could look like few
    // extra turns and earn a bonus.
    EXPECT_EQ(LevelScore::compute(Mode::Hard, 0, 1.0f, most, std::numeric_limits<std::int32_t>::min())
                  .rotationBonus,
              0);
}
