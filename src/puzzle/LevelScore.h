#pragma once
#include "base/Mode.h"
#include "puzzle/TileKind.h"
#include <cstdint>

// The three bonuses of a solved level and their sum. Every value stays inside the 32-bit range,
// whatever the time played.
struct LevelScore {
    std::int32_t layoutBonus = 0;
    std::int32_t rotationBonus = 0;
    std::int32_t timeBonus = 0;
    std::int32_t total = 0;

    // The time bonus divides by the time played; shorter times count as this, so a level solved
    // before the clock ran still scores a finite bonus.
    static constexpr double shortestElapsed = 0.01;

    // Points of time budget each tile of a level brings.
    static constexpr std::int32_t budgetPerTile = 250;
    // The scramble turns each tile 0, 1 or 2 quarters forward.
    static constexpr std::int32_t mostScrambleQuarters = 2;

    // K of the bonus formulas.
    static std::int32_t scale(Mode mode);
    // The budget the layout bonus starts from.
    static std::int32_t timeBudget(std::int32_t tileCount) { return budgetPerTile * tileCount; }
    // The quarter turns that undo a scramble of this many quarters: none for a cross, which looks
    // the same every way, nor for a straight turned half round.
    static std::int32_t turnsToUndo(TileKind kind, std::int32_t quarters);
    // The most turnsToUndo of any scramble of a tile of this kind.
    static std::int32_t mostTurnsToUndo(TileKind kind);
    // The score that shrinks with time: timeBudget x e^(-0.001 x elapsed), truncated.
    static std::int32_t layoutBonusAt(std::int32_t timeBudget, float elapsed);
    static LevelScore compute(Mode mode, std::int32_t layoutBonus, float elapsed, std::int32_t rotationsMade,
                              std::int32_t minimalRotations);
};
