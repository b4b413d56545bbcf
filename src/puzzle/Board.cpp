/*
 * Grows a random tree of pipe tiles from a source cell, scrambles their orientations, and tracks
 * which tiles connect back to the source as they are turned. A new level is tried over and over
 * until it has enough tiles; a saved one is put back cell by cell and flooded at once. Growing and
 * flooding share the used_ marks, as claimed cells in the first and visited cells in the second,
 * so each clears them before it starts. Turns pass through the history, which undo and redo walk,
 * while the clock keeps a bonus ready for the score.
 */
#include "puzzle/Board.h"
#include "base/Random.h"
#include "puzzle/BoardOwner.h"
#include "puzzle/SavedLevel.h"

namespace {

constexpr std::int32_t sideCount = 4;
// The order in which random side choices are drawn and sides are grown.
constexpr std::array<std::int32_t, sideCount> drawOrder = {Tile::left, Tile::right, Tile::up, Tile::down};

// Sides are numbered left 0, up 1, right 2, down 3, so two steps on is the facing side: down (3)
// gives 5 % 4 = 1, up.
std::int32_t opposite(std::int32_t side) {
    return (side + 2) % sideCount;
}

// The remainder of a negative number is negative in C++, so size is added before the second
// remainder: -1 becomes size - 1, and size becomes 0.
std::int32_t wrapIntoGrid(std::int32_t value) {
    return ((value % Board::size) + Board::size) % Board::size;
}

// The window of the grid in which a mode grows its level (expert: the whole grid, wrapped).
struct Window {
    std::int32_t first;
    std::int32_t last;
};

// Both bounds belong to the window: easy spans 5 to 9, so 5 by 5 = 25 cells, and normal 2 to 12,
// so 11 by 11 = 121.
Window windowOf(Mode mode) {
    switch (mode) {
    case Mode::Easy:
        return {5, 9};
    case Mode::Normal:
        return {2, 12};
    default:
        return {0, Board::size - 1};
    }
}

} // namespace

// The tiles are made once, row by row, and reused by every level. Saving, restoring and the used_
// marks rely on this order when they address cells by a plain index.
Board::Board(BoardOwner& owner, Mode mode, Random& random) : owner_(owner), random_(random), mode_(mode) {
    grid_.reserve(static_cast<std::size_t>(size) * size);
    for (std::int32_t row = 0; row < size; ++row) {
        for (std::int32_t column = 0; column < size; ++column) {
            grid_.push_back(std::make_unique<Tile>(owner_, column, row));
        }
    }
}

Board::~Board() = default;

// A level must have more tiles than this, not just as many: an easy attempt with 15 is thrown
// away, one with 16 is kept.
std::int32_t Board::minimumTiles(Mode mode) {
    switch (mode) {
    case Mode::Easy:
        return 15;
    case Mode::Normal:
        return 80;
    case Mode::Hard:
        return 160;
    case Mode::Expert:
        break;
    }
    // Wrapped growth fills the grid far more: first attempts place 212 to 223 tiles in nine of
    // ten seeds, and all but 0.2 % place more than 200.
    return 200;
}

// The rotation count and the history are cleared once, before the loop, since failed attempts
// touch neither.
void Board::generate() {
    owner_.playMusic();
    rotationsMade_ = 0;
    history_.clear();
    do {
        attempt();
    } while (tileCount_ <= minimumTiles(mode_));
}

// The order matters: the grid is emptied before the source claims cells, scrambling needs the
// finished tree, and the time budget needs the final tile count. Only the source is set live here;
// the other connected tiles become live with the next reflood.
void Board::attempt() {
    minimalRotations_ = 0;
    tileCount_ = 0;
    liveCount_ = 0;
    sourceColumn_ = 6 + random_.below(5);
    sourceRow_ = 6 + random_.below(5);
    emptyGrid();
    placeSource();
    scramble();
    timeBudget_ = LevelScore::timeBudget(tileCount_);
    elapsed_ = 0.0f;
    // The bonus at no time played, not the last level's, until the clock first runs.
    layoutBonus_ = LevelScore::layoutBonusAt(timeBudget_, elapsed_);
}

void Board::unlockAll() {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        tile->setLocked(false);
    }
}

void Board::turn(Cell cell, bool clockwise) {
    Tile& tile = this->tile(cell.column, cell.row);
    if (tile.kind() == TileKind::none || tile.locked()) {
        return;
    }
    // This comes before the check for a turning tile, so a request made while the tile still moves
    // is counted too, though it neither turns the tile nor enters the history.
    countRotation();
    if (!tile.turning()) {
        tile.rotate(clockwise);
        history_.record({cell.column, cell.row, clockwise});
    }
}

void Board::undo() {
    walk(history_.undo(unlockedTiles(), tilesAtRest()), true);
}

void Board::redo() {
    walk(history_.redo(unlockedTiles(), tilesAtRest()), false);
}

void Board::walk(const std::optional<TurnHistory::Turn>& turn, bool back) {
    if (!turn) {
        return;
    }
    countRotation();
    // Undoing flips the recorded direction and redoing repeats it: a clockwise turn gives true !=
    // true, counter-clockwise, on the way back and true != false, clockwise, on the way forward.
    tile(turn->column, turn->row).rotate(turn->clockwise != back);
}

TurnHistory::Walkable Board::unlockedTiles() const {
    return [this](const TurnHistory::Turn& turn) { return !tile(turn.column, turn.row).locked(); };
}

TurnHistory::Walkable Board::tilesAtRest() const {
    return [this](const TurnHistory::Turn& turn) { return !tile(turn.column, turn.row).turning(); };
}

// Puts each tile back to its scrambled start, or leaves it at its resting orientation when no
// start is known. The clock and the rotation count run on, so a restart does not improve the
// score.
void Board::restart() {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        if (tile->kind() != TileKind::none) {
            tile->comeToRest(tile->startOrientation().value_or(tile->orientationAtRest()));
        }
    }
    unlockAll();
    history_.clear();
}

SavedLevel Board::saved() const {
    SavedLevel level;
    level.mode = mode_;
    level.sourceColumn = sourceColumn_;
    level.sourceRow = sourceRow_;
    level.rotationsMade = rotationsMade_;
    level.minimalRotations = minimalRotations_;
    level.timeBudget = timeBudget_;
    level.elapsed = elapsed_;
    for (std::size_t i = 0; i < grid_.size(); ++i) {
        const Tile& tile = *grid_[i];
        // An empty cell keeps the turn of a tile it held in an earlier level or attempt; the file
        // holds none of that.
        if (tile.kind() != TileKind::none) {
            // The resting orientation is stored, so a level saved in the middle of a turn holds no
            // half-turned tile.
            level.grid[i] = {tile.kind(), tile.orientationAtRest(), tile.solutionOrientation(),
                             tile.startOrientation(), tile.locked()};
        }
    }
    level.history = history_;
    return level;
}

// Live flags and the live count are not part of a saved level. The closing reflood works them out,
// so it must come after the tiles and the source position are in place.
void Board::restore(const SavedLevel& level) {
    owner_.playMusic();
    emptyGrid();
    tileCount_ = 0;
    for (std::size_t i = 0; i < grid_.size(); ++i) {
        const SavedLevel::Cell& cell = level.grid[i];
        Tile& tile = *grid_[i];
        tile.setKind(cell.kind);
        if (cell.kind == TileKind::none) {
            continue;
        }
        tile.setOrientation(cell.orientation);
        tile.setSolutionOrientation(cell.solution);
        tile.setStartOrientation(cell.start);
        tile.setLocked(cell.locked);
        ++tileCount_;
    }
    sourceColumn_ = level.sourceColumn;
    sourceRow_ = level.sourceRow;
    rotationsMade_ = level.rotationsMade;
    minimalRotations_ = level.minimalRotations;
    timeBudget_ = level.timeBudget;
    elapsed_ = level.elapsed;
    layoutBonus_ = LevelScore::layoutBonusAt(timeBudget_, elapsed_);
    history_ = level.history;
    reflood();
}

void Board::emptyGrid() {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        tile->setKind(TileKind::none);
        tile->setLocked(false);
        // A live flag left from the last level would outlast the empty tile.
        tile->setLive(false);
    }
    used_.fill(false);
}

void Board::placeSource() {
    const std::array<bool, sideCount> sides = randomSides(1);
    const Cell source{sourceColumn_, sourceRow_};
    Tile& tile = this->tile(source.column, source.row);
    tile.setSides(sides[Tile::left], sides[Tile::right], sides[Tile::up], sides[Tile::down]);
    ++tileCount_;
    markUsed(source);
    tile.setLive(true);
    // The source's neighbours are claimed without asking isFree: in easy mode they may lie
    // just outside the window.
    branch(source, sides);
}

void Board::scramble() {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        if (tile->kind() == TileKind::none) {
            continue;
        }
        // The grown orientation is the solution and must be kept before the scramble overwrites
        // it. A tile at 3 scrambled by 2 quarters ends at 5 % 4 = 1.
        tile->setSolutionOrientation(tile->orientation());
        const std::int32_t turns = random_.below(LevelScore::mostScrambleQuarters + 1);
        minimalRotations_ += LevelScore::turnsToUndo(tile->kind(), turns);
        tile->setOrientation((tile->orientation() + turns) % sideCount);
        tile->setStartOrientation(tile->orientation());
    }
}

// Draws all four sides again until at least minimum are open, so minimum must not exceed 4. The
// draws use up random numbers in a fixed order, so changing that order changes the level a seed
// gives.
std::array<bool, 4> Board::randomSides(std::int32_t minimum) {
    std::array<bool, sideCount> sides{};
    std::int32_t count = 0;
    do {
        count = 0;
        for (std::int32_t side : drawOrder) {
            sides[side] = random_.below(2) != 0;
            count += sides[side] ? 1 : 0;
        }
    } while (count < minimum);
    return sides;
}

bool Board::isFree(std::int32_t column, std::int32_t row) const {
    const Cell cell = normalised({column, row});
    const Window window = windowOf(mode_);
    const bool inside = cell.column >= window.first && cell.column <= window.last &&
                        cell.row >= window.first && cell.row <= window.last;
    return inside && !isUsed(cell);
}

// Here from is the side facing the parent tile. Two sides or more are drawn, but those leading to
// taken cells are closed again, so a tile may end up as a dead end open only towards its parent.
void Board::grow(std::int32_t column, std::int32_t row, std::int32_t from) {
    const Cell cell = normalised({column, row});
    if (!inGrid(cell)) {
        return;
    }
    std::array<bool, sideCount> sides = randomSides(2);
    for (std::int32_t side : drawOrder) {
        if (sides[side]) {
            const Cell next = neighbour(cell, side);
            sides[side] = isFree(next.column, next.row);
        }
    }
    sides[from] = true;
    tile(cell.column, cell.row)
        .setSides(sides[Tile::left], sides[Tile::right], sides[Tile::up], sides[Tile::down]);
    ++tileCount_;
    // The side to the parent is open on the tile but must not be branched into, or the parent
    // would be grown a second time.
    sides[from] = false;
    branch(cell, sides);
}

void Board::branch(Cell cell, const std::array<bool, 4>& sides) {
    // Every neighbour is claimed before any of them grows, so no two paths meet: a tree.
    for (std::int32_t side : drawOrder) {
        if (sides[side]) {
            markUsed(neighbour(cell, side));
        }
    }
    for (std::int32_t side : drawOrder) {
        if (sides[side]) {
            const Cell next = neighbour(cell, side);
            grow(next.column, next.row, opposite(side));
        }
    }
}

// Marking a cell before moving on ends the recursion when turned tiles form a loop, which the
// grown tree never has but a scrambled board can.
void Board::flood(std::int32_t column, std::int32_t row) {
    const Cell cell{column, row};
    if (!inGrid(cell) || isUsed(cell)) {
        return;
    }
    Tile& tile = this->tile(column, row);
    // An empty cell stops the flood and is not marked.
    if (tile.kind() == TileKind::none) {
        return;
    }
    markUsed(cell);
    tile.setLive(true);
    ++liveCount_;
    for (std::int32_t side : {Tile::left, Tile::up, Tile::right, Tile::down}) {
        if (linked(cell, side)) {
            const Cell next = neighbour(cell, side);
            flood(next.column, next.row);
        }
    }
}

// Two tiles connect only when both open towards each other. The grid check stands before the
// second lookup, which would otherwise reach past the edge in modes that do not wrap.
bool Board::linked(Cell cell, std::int32_t side) const {
    const Cell next = neighbour(cell, side);
    return tile(cell.column, cell.row).isOpen(side) && inGrid(next) &&
           tile(next.column, next.row).isOpen(opposite(side));
}

void Board::reflood() {
    liveCount_ = 0;
    used_.fill(false);
    flood(sourceColumn_, sourceRow_);
    // The same as clearing every live flag before the flood, without turning the pictures of
    // every connected tile off and on again each frame.
    for (std::size_t cell = 0; cell < grid_.size(); ++cell) {
        if (!used_[cell]) {
            grid_[cell]->setLive(false);
        }
    }
}

// The bonus is derived from the elapsed time, so whatever changes elapsed_ must renew it as well,
// as a new attempt and a restore also do.
void Board::advanceClock(float dt) {
    elapsed_ += dt;
    layoutBonus_ = LevelScore::layoutBonusAt(timeBudget_, elapsed_);
}

LevelScore Board::score() const {
    return LevelScore::compute(mode_, layoutBonus_, elapsed_, rotationsMade_, minimalRotations_);
}

void Board::updateTiles(float dt) {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        tile->update(dt);
    }
}

void Board::updateTurningTiles(float dt) {
    for (const std::unique_ptr<Tile>& tile : grid_) {
        if (tile->turning()) {
            tile->update(dt);
        }
    }
}

// The result may lie outside the grid unless the mode is expert: going up from row 0 gives row -1,
// which expert wraps to the last row and the other modes leave for the caller to reject.
Board::Cell Board::neighbour(Cell cell, std::int32_t side) const {
    // Steps along left, up, right, down.
    static constexpr std::array<std::int32_t, sideCount> columnStep = {-1, 0, 1, 0};
    static constexpr std::array<std::int32_t, sideCount> rowStep = {0, -1, 0, 1};
    const std::size_t index = static_cast<std::size_t>(side & 3);
    return normalised({cell.column + columnStep[index], cell.row + rowStep[index]});
}

Board::Cell Board::normalised(Cell cell) const {
    if (mode_ == Mode::Expert) {
        return {wrapIntoGrid(cell.column), wrapIntoGrid(cell.row)};
    }
    return cell;
}

bool Board::inGrid(Cell cell) {
    return cell.column >= 0 && cell.column < size && cell.row >= 0 && cell.row < size;
}
