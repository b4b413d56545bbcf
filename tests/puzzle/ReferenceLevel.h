/*
 * Builds a level as a tree of connected cells on a 15 by 15 grid, then draws a scramble of quarter
 * turns for it. generate() repeats attempt() until the level is big enough; attempt() places the
 * source and starts grow() on its open arms, and grow() calls itself for the sides it opens. The
 * public arrays and counts hold the latest attempt. The draws share one random stream, so their
 * order is part of the result.
 */
#pragma once
#include "base/Random.h"
#include "puzzle/Board.h"
#include <array>
#include <cstdint>

// The level generator written the plain way (every branch a recursive call, plain arrays, open
// sides as bit masks), to hold the board's generator to the same levels seed for seed.
class ReferenceLevel {
public:
    // The bit numbers 0 to 3 double as the from argument of grow(): growing to the left passes 2,
    // since 1 << 2 is rightBit, the side that faces back.
    static constexpr int leftBit = 1, upBit = 2, rightBit = 4, downBit = 8;

    ReferenceLevel(Mode mode, std::uint32_t seed) : mode_(mode), random_(seed) {}

    void generate() {
        // A level needs more tiles than the minimum, not just as many. A failed attempt does not
        // reseed, so the next one goes on where the stream stopped.
        do {
            attempt();
        } while (tileCount <= Board::minimumTiles(mode_));
    }

    // Open sides at the solution, 0 for an empty cell; quarter turns of the scramble.
    std::array<std::array<int, 15>, 15> sides{};
    std::array<std::array<int, 15>, 15> turns{};
    int sourceColumn = 0;
    int sourceRow = 0;
    int tileCount = 0;
    int minimalRotations = 0;

private:
    void attempt() {
        minimalRotations = 0;
        tileCount = 0;
        sourceColumn = 6 + random_.next() % 5;
        sourceRow = 6 + random_.next() % 5;
        sides = {};
        turns = {};
        used_ = {};
        int l, r, u, d;
        do {
            pick(l, r, u, d);
        } while (l + r + u + d < 1);
        sides[sourceRow][sourceColumn] = mask(l, r, u, d);
        ++tileCount;
        used_[sourceRow][sourceColumn] = true;
        const int c = sourceColumn;
        const int w = sourceRow;
        // These arms skip isFree(): with the source at 6 to 10 they lie at 5 to 11, inside the
        // arrays in every mode. They are claimed before the first one grows, or its branch could
        // take a sibling's cell.
        if (l)
            used_[w][c - 1] = true;
        if (r)
            used_[w][c + 1] = true;
        if (u)
            used_[w - 1][c] = true;
        if (d)
            used_[w + 1][c] = true;
        if (l)
            grow(c - 1, w, 2);
        if (r)
            grow(c + 1, w, 0);
        if (u)
            grow(c, w - 1, 3);
        if (d)
            grow(c, w + 1, 1);
        for (int row = 0; row < 15; ++row) {
            for (int column = 0; column < 15; ++column) {
                const int m = sides[row][column];
                if (m == 0) {
                    continue;
                }
                const int f = random_.next() % 3;
                turns[row][column] = f;
                const bool cross = m == 15;
                const bool straight = m == (leftBit | rightBit) || m == (upBit | downBit);
                // A cross looks the same after any turn and a straight after two, so these add
                // nothing, though their draw is still made. A bent tile with f = 2 adds 2.
                if (!cross && !(straight && f == 2)) {
                    minimalRotations += f;
                }
            }
        }
    }

    void grow(int column, int row, int from) {
        if (mode_ == Mode::Expert) {
            column = wrap(column);
            row = wrap(row);
        }
        int l, r, u, d;
        do {
            pick(l, r, u, d);
        } while (l + r + u + d < 2);
        // The side towards the parent may be drawn too; its cell is used, so it is cleared here
        // and comes back through from. With the other sides blocked, the tile keeps just that one.
        if (l && !isFree(column - 1, row))
            l = 0;
        if (r && !isFree(column + 1, row))
            r = 0;
        if (u && !isFree(column, row - 1))
            u = 0;
        if (d && !isFree(column, row + 1))
            d = 0;
        sides[row][column] = mask(l, r, u, d) | (1 << from);
        ++tileCount;
        if (l)
            claim(column - 1, row);
        if (r)
            claim(column + 1, row);
        if (u)
            claim(column, row - 1);
        if (d)
            claim(column, row + 1);
        if (l)
            grow(column - 1, row, 2);
        if (r)
            grow(column + 1, row, 0);
        if (u)
            grow(column, row - 1, 3);
        if (d)
            grow(column, row + 1, 1);
    }

    void pick(int& l, int& r, int& u, int& d) {
        l = random_.next() % 2;
        r = random_.next() % 2;
        u = random_.next() % 2;
        d = random_.next() % 2;
    }

    static int mask(int l, int r, int u, int d) {
        return (l ? leftBit : 0) | (u ? upBit : 0) | (r ? rightBit : 0) | (d ? downBit : 0);
    }

    // Corrects a value at most one board width out: -1 gives 14 and 15 gives 0.
    static int wrap(int value) { return value < 0 ? value + 15 : (value > 14 ? value - 15 : value); }

    bool isFree(int column, int row) const {
        int low = 0, high = 14;
        if (mode_ == Mode::Easy) {
            low = 5, high = 9;
        } else if (mode_ == Mode::Normal) {
            low = 2, high = 12;
        } else if (mode_ == Mode::Expert) {
            column = wrap(column);
            row = wrap(row);
        }
        if (column < low || column > high || row < low || row > high) {
            return false;
        }
        return !used_[row][column];
    }

    void claim(int column, int row) {
        if (mode_ == Mode::Expert) {
            column = wrap(column);
            row = wrap(row);
        }
        used_[row][column] = true;
    }

    Mode mode_;
    Random random_;
    std::array<std::array<bool, 15>, 15> used_{};
};
