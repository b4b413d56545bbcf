#pragma once
#include "puzzle/TileKind.h"
#include "puzzle/TileState.h"
#include <cstdint>
#include <memory>
#include <optional>

class BoardOwner;
class TileListener;

// One cell of the board: its kind (which sides carry a conductor), its orientation (quarter
// turns from the kind's base position), whether it is connected to the source, and the turn it
// may be making. It shows nothing itself: it tells its listener (the view that draws it) what
// happens. Sides are numbered left 0, up 1, right 2, down 3.
class Tile {
public:
    static constexpr std::int32_t left = 0;
    static constexpr std::int32_t up = 1;
    static constexpr std::int32_t right = 2;
    static constexpr std::int32_t down = 3;

    // Multiplies the speed of every turn; process-wide, 1.0 at start, never reset by the game;
    // RotationSpeed holds how it steps and what a stored speed may be.
    static float rotationSpeed;
    // Seconds a quarter turn lasts at speed 1. The generated turn animations hold one revolution
    // of four quarters (32 frames of 0.025 s), and the data tests hold them to this.
    static constexpr float quarterTurnSeconds = 0.2f;

    // An empty tile (kind none, no state) at its place in the grid.
    Tile(BoardOwner& owner, std::int32_t column, std::int32_t row);
    ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // Derives kind and orientation from the open sides (note the argument order) and comes to
    // rest.
    void setSides(bool openLeft, bool openRight, bool openUp, bool openDown);
    // Sets the kind alone; none empties the tile (a turn in progress ends without effect).
    void setKind(TileKind kind);
    void setOrientation(std::int32_t orientation);
    // Ends a turn in progress without its effect and rests at the orientation.
    void comeToRest(std::int32_t orientation);
    void setLive(bool live) { live_ = live; }
    bool isOpen(std::int32_t side) const { return ((openSides_ >> (side & 3)) & 1u) != 0; }

    void update(float dt);
    // Starts a quarter turn (direction true raises the orientation); ignored by an empty tile,
    // a locked tile and a tile that is already turning.
    void rotate(bool direction);
    // A locked tile ignores every turn the player asks for; locks belong to the level.
    bool locked() const { return locked_; }
    void setLocked(bool locked) { locked_ = locked; }
    bool turning() const { return state_ && state_->turning(); }
    // The orientation the tile rests at once a turn in progress has ended.
    std::int32_t orientationAtRest() const;

    TileKind kind() const { return kind_; }
    std::int32_t orientation() const { return orientation_; }
    std::int32_t solutionOrientation() const { return solutionOrientation_; }
    void setSolutionOrientation(std::int32_t orientation) { solutionOrientation_ = orientation; }
    // Where the scramble left the tile, the level's start; none when not known (a level kept by
    // an earlier version of the game).
    std::optional<std::int32_t> startOrientation() const { return startOrientation_; }
    void setStartOrientation(std::optional<std::int32_t> orientation) { startOrientation_ = orientation; }
    bool live() const { return live_; }
    std::int32_t column() const { return column_; }
    std::int32_t row() const { return row_; }

    // Who is told what happens to the tile; none (nullptr) tells nobody. The listener must stop
    // listening before it is destroyed.
    void setListener(TileListener* listener);
    TileListener& listener() { return *listener_; }

    // For the tile's states.
    BoardOwner& owner() { return owner_; }
    void replaceState(std::unique_ptr<TileState> state);
    // Ends a quarter turn: the new orientation, and rest.
    void finishTurn(bool direction);

private:
    void takeKind(TileKind kind);
    void refreshOpenSides();

    BoardOwner& owner_;
    std::unique_ptr<TileState> state_;
    TileListener* listener_;
    std::int32_t orientation_ = 0;
    std::int32_t solutionOrientation_ = 0;
    std::optional<std::int32_t> startOrientation_;
    bool live_ = false;
    bool locked_ = false;
    // Bit s set when side s is open at the current orientation; follows kind and orientation.
    std::uint32_t openSides_ = 0;
    TileKind kind_ = TileKind::none;
    std::int32_t column_;
    std::int32_t row_;
};
