#pragma once
#include "base/Mode.h"
#include "puzzle/LevelScore.h"
#include "puzzle/Tile.h"
#include "puzzle/TurnHistory.h"
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class BoardOwner;
class Random;
class SavedLevel;

// The 15 x 15 grid of tiles and the level played on it: the generator that grows a random tree
// of tiles from a source and scrambles it, the flood that finds the tiles connected to the
// source, the level's clock and its bonuses. Row 0 is the top row, column 0 the left column.
// Showing it is left to the owner.
class Board {
public:
    static constexpr std::int32_t size = 15;

    struct Cell {
        std::int32_t column;
        std::int32_t row;
    };

    // Builds the grid of empty tiles; the first level comes with the first generate().
    Board(BoardOwner& owner, Mode mode, Random& random);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    // A new level in place: attempts are repeated until one places more tiles than the mode's
    // minimum. Starts the owner's music and sets the counters and the clock to 0.
    void generate();
    // May the growth put a tile at this cell: inside the mode's window and not yet claimed.
    // Expert mode wraps the cell around the edges first.
    bool isFree(std::int32_t column, std::int32_t row) const;
    // Grows the level from a cell whose used bit is set; from is the side facing the tile it was
    // reached from.
    void grow(std::int32_t column, std::int32_t row, std::int32_t from);

    // Marks live every tile linked to this cell (both facing sides open), counting them.
    void flood(std::int32_t column, std::int32_t row);
    // Finds the live tiles afresh from the source; allocates nothing.
    void reflood();
    bool isSolved() const { return liveCount_ == tileCount_; }
    // Runs the level's clock; the layout bonus shrinks with it.
    void advanceClock(float dt);
    // The bonuses of the level as it stands (called when it is solved).
    LevelScore score() const;
    // Every tile updates (turning tiles advance), row by row.
    void updateTiles(float dt);
    // Only the tiles in a turn advance; the others stay as they are.
    void updateTurningTiles(float dt);
    // Counts a press on a tile; the turn itself is the tile's business. A continued level may
    // start at the largest count, where the count then stays.
    void countRotation() {
        if (rotationsMade_ < std::numeric_limits<std::int32_t>::max()) {
            ++rotationsMade_;
        }
    }
    // Every tile unlocked, as at the start of a level.
    void unlockAll();

    // The player turns a tile: a press on an unlocked tile counts, even one a tile in a turn
    // ignores; a turn it takes goes into the level's history.
    void turn(Cell cell, bool clockwise);
    // Turns back the latest turn of a tile that is not locked, or makes again the latest undone
    // one, as a press does: the turn counts. Turns of locked tiles are passed over and kept. When
    // no turn is left, or its tile is still in a turn, nothing happens and nothing counts.
    void undo();
    void redo();
    // Every tile back where the level started it, at rest and unlocked, and no history; the clock
    // and the count stay. A tile whose start is not known (a level kept by an earlier version)
    // stays where it is.
    void restart();
    // The level's history ends with it: a new level, giving up, solving it.
    void forgetTurns() { history_.clear(); }
    const TurnHistory& history() const { return history_; }

    // The level as it stands, to be continued later; a tile in a turn counts as turned.
    SavedLevel saved() const;
    // Puts the saved level on the board as it was left, flooded, and starts the owner's music.
    void restore(const SavedLevel& level);

    // A level is accepted when it places more tiles than this.
    static std::int32_t minimumTiles(Mode mode);
    // The cell across a side. Expert mode wraps it around the edges; otherwise it may lie
    // outside the grid.
    Cell neighbour(Cell cell, std::int32_t side) const;
    static bool inGrid(Cell cell);

    Tile& tile(std::int32_t column, std::int32_t row) { return *grid_[index(column, row)]; }
    const Tile& tile(std::int32_t column, std::int32_t row) const { return *grid_[index(column, row)]; }
    Mode mode() const { return mode_; }
    std::int32_t sourceColumn() const { return sourceColumn_; }
    std::int32_t sourceRow() const { return sourceRow_; }
    std::int32_t rotationsMade() const { return rotationsMade_; }
    std::int32_t minimalRotations() const { return minimalRotations_; }
    std::int32_t liveCount() const { return liveCount_; }
    std::int32_t tileCount() const { return tileCount_; }
    std::int32_t layoutBonus() const { return layoutBonus_; }
    std::int32_t timeBudget() const { return timeBudget_; }
    float elapsed() const { return elapsed_; }

private:
    static std::size_t index(std::int32_t column, std::int32_t row) {
        return static_cast<std::size_t>(row) * size + static_cast<std::size_t>(column);
    }
    void attempt();
    void emptyGrid();
    void placeSource();
    void scramble();
    // Four random bits in the order left, right, up, down, drawn again until at least minimum
    // are set; indexed by side.
    std::array<bool, 4> randomSides(std::int32_t minimum);
    // The cell wrapped into the grid in expert mode, unchanged otherwise.
    Cell normalised(Cell cell) const;
    bool isUsed(Cell cell) const { return used_[index(cell.column, cell.row)]; }
    void markUsed(Cell cell) { used_[index(cell.column, cell.row)] = true; }
    // Claims the chosen neighbours of a placed cell, then grows each, in the order of the draw.
    void branch(Cell cell, const std::array<bool, 4>& sides);
    // Whether the cell's open side meets an open side of the neighbour across it.
    bool linked(Cell cell, std::int32_t side) const;
    // Turns the tile of a turn walked in the history; back turns it the other way. Counts.
    void walk(const std::optional<TurnHistory::Turn>& turn, bool back);
    // A turn of the history may be walked while its tile is not locked, once it is at rest.
    TurnHistory::Walkable unlockedTiles() const;
    TurnHistory::Walkable tilesAtRest() const;

    BoardOwner& owner_;
    Random& random_;
    Mode mode_;
    std::vector<std::unique_ptr<Tile>> grid_;
    // One flag per cell, by index: claimed cells while generating, visited cells while flooding.
    std::array<bool, size * size> used_{};
    std::int32_t sourceColumn_ = 0;
    std::int32_t sourceRow_ = 0;
    std::int32_t rotationsMade_ = 0;
    std::int32_t minimalRotations_ = 0;
    std::int32_t liveCount_ = 0;
    std::int32_t tileCount_ = 0;
    std::int32_t layoutBonus_ = 0;
    std::int32_t timeBudget_ = 0;
    float elapsed_ = 0.0f;
    TurnHistory history_;
};
