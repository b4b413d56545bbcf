/*
 * Holds a tile's kind and orientation and derives its open sides from them. Every change of either
 * ends in refreshOpenSides, which keeps the side mask in step. Movement belongs to a state object:
 * update and rotate pass to it, and finishTurn commits the quarter and goes back to idle. An empty
 * cell has no state, so these calls do nothing there. The listener hears of changes and is never
 * null.
 */
#include "puzzle/Tile.h"
#include "puzzle/RotationSpeed.h"
#include "puzzle/TileIdle.h"
#include "puzzle/TileListener.h"
#include <array>

float Tile::rotationSpeed = RotationSpeed::atStart;

namespace {

constexpr std::int32_t sideCount = 4;

constexpr std::int32_t wrapOrientation(std::int32_t orientation) {
    // Works for negative values too: -1 gives -1, then 3.
    return ((orientation % sideCount) + sideCount) % sideCount;
}

// Open sides at orientation 0, in the order left, up, right, down.
constexpr std::array<bool, sideCount> baseSidesOf(TileKind kind) {
    switch (kind) {
    case TileKind::cross:
        return {true, true, true, true};
    case TileKind::triway:
        return {true, false, true, true};
    case TileKind::straight:
        return {true, false, true, false};
    case TileKind::bent:
        return {true, false, false, true};
    case TileKind::end:
        return {false, false, false, true};
    case TileKind::none:
        break;
    }
    return {false, false, false, false};
}

constexpr std::array<TileKind, 5> placedKinds = {TileKind::cross, TileKind::triway, TileKind::straight,
                                                 TileKind::bent, TileKind::end};

struct Shape {
    TileKind kind = TileKind::none;
    std::int32_t orientation = 0;
};

// Bit s of a side mask is side s.
constexpr std::int32_t maskOf(TileKind kind, std::int32_t orientation) {
    const std::array<bool, sideCount> base = baseSidesOf(kind);
    std::int32_t mask = 0;
    for (std::int32_t side = 0; side < sideCount; ++side) {
        // Turning forward moves each open side to the next number. A bent tile opens sides 0 and
        // 3; at orientation 1 it opens 1 and 0, so the mask is 3.
        mask |= base[wrapOrientation(side - orientation)] ? 1 << side : 0;
    }
    return mask;
}

// For each set of open sides, the first kind and orientation that open exactly these sides; for
// the symmetric straight and cross that is the lower orientation.
constexpr std::array<Shape, 16> shapes = [] {
    std::array<Shape, 16> table{};
    for (TileKind kind : placedKinds) {
        // Counts down so that the lowest orientation is written last and stays: a straight has
        // mask 5 at both 2 and 0, and 0 wins. Mask 0 is never written and keeps the kind none.
        for (std::int32_t orientation = sideCount - 1; orientation >= 0; --orientation) {
            table[maskOf(kind, orientation)] = {kind, orientation};
        }
    }
    return table;
}();

// Hears what a tile that nobody shows tells.
TileListener& nobody() {
    static TileListener silent;
    return silent;
}

} // namespace

Tile::Tile(BoardOwner& owner, std::int32_t column, std::int32_t row)
    : owner_(owner), listener_(&nobody()), column_(column), row_(row) {}

Tile::~Tile() = default;

void Tile::setSides(bool openLeft, bool openRight, bool openUp, bool openDown) {
    const std::int32_t mask = (openLeft ? 1 << left : 0) | (openUp ? 1 << up : 0) |
                              (openRight ? 1 << right : 0) | (openDown ? 1 << down : 0);
    const Shape shape = shapes[mask];
    // With no side open the orientation stays as it was. It has to be set before takeKind, which
    // works out the open sides from it.
    if (shape.kind != TileKind::none) {
        orientation_ = shape.orientation;
    }
    takeKind(shape.kind);
    listener_->tileReoriented();
}

void Tile::setKind(TileKind kind) {
    takeKind(kind);
}

void Tile::setOrientation(std::int32_t orientation) {
    orientation_ = wrapOrientation(orientation);
    refreshOpenSides();
    listener_->tileReoriented();
}

void Tile::comeToRest(std::int32_t orientation) {
    // The turn is dropped first, without adding its quarter, so it cannot move the tile on from
    // the orientation set below.
    if (turning()) {
        replaceState(std::make_unique<TileIdle>(*this));
    }
    setOrientation(orientation);
}

void Tile::update(float dt) {
    if (state_) {
        state_->update(dt);
    }
}

void Tile::rotate(bool direction) {
    if (state_ && !locked_) {
        state_->rotate(direction);
    }
}

std::int32_t Tile::orientationAtRest() const {
    // A turn under way counts as done: orientation 3 with one quarter ahead gives 0.
    return wrapOrientation(orientation_ + (state_ ? state_->quartersAhead() : 0));
}

void Tile::setListener(TileListener* listener) {
    listener_ = listener != nullptr ? listener : &nobody();
}

void Tile::replaceState(std::unique_ptr<TileState> state) {
    state_ = std::move(state);
}

void Tile::finishTurn(bool direction) {
    orientation_ = wrapOrientation(orientation_ + (direction ? 1 : -1));
    refreshOpenSides();
    // The orientation and sides are already the new ones when the listener hears of them, but the
    // turning state is still in place.
    listener_->tileReoriented();
    // Destroys the turning state that called this; it does nothing afterwards.
    replaceState(std::make_unique<TileIdle>(*this));
}

void Tile::takeKind(TileKind kind) {
    kind_ = kind;
    // An empty cell is never open, whatever it held before.
    refreshOpenSides();
    // Without a state the cell ignores updates and presses, and the listener is not told of a new
    // shape.
    if (kind_ == TileKind::none) {
        state_.reset();
        return;
    }
    // A state already there is kept, so a change of kind does not end a turn under way.
    if (!state_) {
        state_ = std::make_unique<TileIdle>(*this);
    }
    listener_->tileReshaped();
}

void Tile::refreshOpenSides() {
    openSides_ = static_cast<std::uint32_t>(maskOf(kind_, orientation_));
}
