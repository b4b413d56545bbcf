/*
 * Turns the time played, the turns made and the tiles of a level into points. The arithmetic runs
 * in doubles or 64 bits and is narrowed to 32 bits at the end of each formula, where a result out
 * of range stops at the nearest limit. compute takes the layout bonus ready made and adds the
 * other two to it, so the caller has to bring it up to date first.
 */
#include "puzzle/LevelScore.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that cannot leave the 32-bit range (NaN counts as 0).
std::int32_t truncateToInt32(double value) {
    // NaN has to leave here: clamp would hand it through, and converting it to an integer is
    // undefined.
    if (std::isnan(value)) {
        return 0;
    }
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

} // namespace

std::int32_t LevelScore::scale(Mode mode) {
    switch (mode) {
    case Mode::Easy:
        return 50000;
    case Mode::Normal:
        return 500000;
    case Mode::Hard:
        return 5000000;
    case Mode::Expert:
        break;
    }
    return 1000;
}

std::int32_t LevelScore::turnsToUndo(TileKind kind, std::int32_t quarters) {
    const bool looksTheSame = kind == TileKind::cross || (kind == TileKind::straight && quarters == 2);
    return looksTheSame ? 0 : quarters;
}

std::int32_t LevelScore::mostTurnsToUndo(TileKind kind) {
    std::int32_t most = 0;
    for (std::int32_t quarters = 0; quarters <= mostScrambleQuarters; ++quarters) {
        most = std::max(most, turnsToUndo(kind, quarters));
    }
    return most;
}

std::int32_t LevelScore::layoutBonusAt(std::int32_t timeBudget, float elapsed) {
    // A clock that never ran forwards cannot raise the bonus above the budget.
    const double seconds = std::max(0.0, static_cast<double>(elapsed));
    // A budget of 10000 after 100 seconds gives 10000 x e^-0.1, or 9048.
    return truncateToInt32(static_cast<double>(timeBudget) * std::exp(-0.001 * seconds));
}

LevelScore LevelScore::compute(Mode mode, std::int32_t layoutBonus, float elapsed, std::int32_t rotationsMade,
                               std::int32_t minimalRotations) {
    const double k = scale(mode);
    const double seconds =
        std::isnan(elapsed) ? shortestElapsed : std::max(static_cast<double>(elapsed), shortestElapsed);
    // Solving in the minimal turns or fewer gives 1 and so the full tenth of k. In Normal mode, 12
    // turns against a minimum of 10 give 3, and 50000 / 3 truncates to 16666.
    std::int64_t extra = static_cast<std::int64_t>(rotationsMade) - minimalRotations + 1;
    if (extra <= 0) {
        extra = 1;
    }
    LevelScore score;
    score.layoutBonus = layoutBonus;
    score.timeBonus = truncateToInt32(k / seconds);
    score.rotationBonus = truncateToInt32(k * 0.1 / static_cast<double>(extra));
    const std::int64_t total =
        static_cast<std::int64_t>(score.layoutBonus) + score.rotationBonus + score.timeBonus;
    score.total = truncateToInt32(static_cast<double>(total));
    return score;
}
