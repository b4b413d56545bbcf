#pragma once
#include "game/TileKind.h"
#include "game/TileState.h"
#include "media/AnimationPlayer.h"
#include <array>
#include <cstdint>
#include <memory>
#include <string>

class BoardOwner;

// One cell of the board: its kind (which sides carry a conductor), its orientation (quarter
// turns from the kind's base position), whether it is connected to the source, and the pictures
// it shows at rest and while turning. Sides are numbered left 0, up 1, right 2, down 3.
class Tile {
public:
    static constexpr std::int32_t left = 0;
    static constexpr std::int32_t up = 1;
    static constexpr std::int32_t right = 2;
    static constexpr std::int32_t down = 3;
    static constexpr std::int32_t pixels = 32;

    // The pictures of a kind, each an animation named after the kind followed by its suffix.
    enum Picture : std::int32_t {
        normalLeft,
        normalLeftLive,
        normalRight,
        normalRightLive,
        normalUp,
        normalUpLive,
        normalDown,
        normalDownLive,
        turn,
        turnLive,
        blossom,
        pictureCount
    };

    // Multiplies the speed of every turn; process-wide, 1.0 at start, never reset by the game.
    static float rotationSpeed;

    // An empty tile (kind none, no state, no pictures) at its place in the grid.
    Tile(BoardOwner& owner, std::int32_t column, std::int32_t row);
    ~Tile();
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;

    // Derives kind and orientation from the open sides (note the argument order) and comes to
    // rest with the kind's pictures.
    void setSides(bool openLeft, bool openRight, bool openUp, bool openDown);
    // Sets the kind alone; none empties the tile (its state goes, its pictures stay).
    void setKind(TileKind kind);
    void setOrientation(std::int32_t orientation);
    // A change picks the resting picture for the new flag; the same flag changes nothing.
    void setLive(bool live) {
        if (live != live_) {
            live_ = live;
            pickCurrent();
        }
    }
    bool isOpen(std::int32_t side) const { return ((openSides_ >> (side & 3)) & 1u) != 0; }
    // Bit s set when side s is open.
    std::uint32_t openSides() const { return openSides_; }

    // Draws at the renderer's drawing origin, which the caller has moved to the tile's corner.
    void draw();
    void update(float dt);
    // Starts a quarter turn (direction true raises the orientation); ignored by an empty tile
    // and by a tile that is already turning.
    void rotate(bool direction);

    TileKind kind() const { return kind_; }
    std::int32_t orientation() const { return orientation_; }
    std::int32_t solutionOrientation() const { return solutionOrientation_; }
    void setSolutionOrientation(std::int32_t orientation) { solutionOrientation_ = orientation; }
    bool live() const { return live_; }
    std::int32_t column() const { return column_; }
    std::int32_t row() const { return row_; }
    // The animation name of the resting picture now shown, e.g. "bent_normal_up_live".
    const std::string& currentAnimationName() const;

    // For the tile's states.
    BoardOwner& owner() { return owner_; }
    AnimationPlayer& currentPlayer() { return players()[current_]; }
    // The turn player matching the live flag.
    AnimationPlayer& turnPlayer() { return players()[live_ ? turnLive : turn]; }
    void replaceState(std::unique_ptr<TileState> state);
    // Ends a quarter turn: the new orientation, the pictures that show it, and rest.
    void finishTurn(bool direction);

    // The kind's prefix followed by the picture's suffix; empty for none.
    static const std::string& animationName(TileKind kind, Picture picture);

private:
    void loadPictures();
    void pickCurrent();
    void positionTurnPlayers();
    void refreshOpenSides();

    BoardOwner& owner_;
    std::unique_ptr<TileState> state_;
    using Players = std::array<AnimationPlayer, pictureCount>;
    Players& players() { return (*playersOfKind_)[static_cast<std::size_t>(playersKind_)]; }

    // The players of every kind the tile has had, indexed by kind (none's stay empty). Held
    // apart so that the tile's own fields, which the flood reads every frame, stay small.
    std::unique_ptr<std::array<Players, 6>> playersOfKind_;
    // The kind whose players are shown; none before the first.
    TileKind playersKind_ = TileKind::none;
    Picture current_ = normalLeft;
    std::int32_t orientation_ = 0;
    std::int32_t solutionOrientation_ = 0;
    bool live_ = false;
    // Bit s set when side s is open at the current orientation; follows kind and orientation.
    std::uint32_t openSides_ = 0;
    TileKind kind_ = TileKind::none;
    std::int32_t column_;
    std::int32_t row_;
};
