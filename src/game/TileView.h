#pragma once
#include "media/AnimationPlayer.h"
#include "puzzle/TileKind.h"
#include "puzzle/TileListener.h"
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Tile;

// What a tile looks like: a resting picture for each orientation, live or not, a turn picture,
// live or not, that shows a turn in progress, and a blossom picture (kept, never drawn here),
// each an animation named after the kind followed by its suffix. It listens to its tile and
// plays the pictures as the tile rests and turns. A turn picture holds one revolution whose
// quarter points show the four orientations; it is played so that it passes one quarter in the
// time the tile's quarter turn lasts.
class TileView : public TileListener {
public:
    // The edge of the square a tile covers on the screen: tile (column c, row r) covers the
    // pixels from (32c, 32r).
    static constexpr std::int32_t pixels = 32;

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

    // Listens to the tile until destroyed; the tile must outlive the view. A tile that already
    // has a kind is shown as if it had just taken it.
    explicit TileView(Tile& tile);
    ~TileView() override;
    TileView(const TileView&) = delete;
    TileView& operator=(const TileView&) = delete;

    // Draws at the renderer's drawing origin, which the caller has moved to the tile's corner:
    // the turn picture for the live flag while the tile turns, otherwise the resting picture for
    // its orientation and live flag; over it, when the tile is the level's source, the source's
    // mark ("source_mark", live "source_mark_live"), upright whatever the turn; over both the
    // lock marker ("tile_lock") when the tile is locked. Nothing for an empty tile.
    void draw(bool source = false) const;

    // Starts every picture of the tile's kind again.
    void tileReshaped() override;
    // Puts the turn pictures at the quarter point of the tile's orientation.
    void tileReoriented() override;
    // The resting picture now shown plays on.
    void tileRested(float dt) override;
    // Only the turn picture matching the live flag of this moment moves.
    void tileTurned(float step) override;

    // The animation name of the resting picture for the tile's orientation and live flag, e.g.
    // "bent_normal_up_live"; empty before the tile first had a kind.
    const std::string& currentAnimationName() const;
    const AnimationPlayer& currentPlayer() const;
    // The turn picture matching the live flag.
    const AnimationPlayer& turnPlayer() const;

    // The kind's prefix followed by the picture's suffix; empty for none.
    static const std::string& animationName(TileKind kind, Picture picture);

private:
    using Players = std::array<AnimationPlayer, pictureCount>;

    Picture currentPicture() const;
    Picture turnPicture() const;
    Players& players() { return (*playersOfKind_)[static_cast<std::size_t>(playersKind_)]; }
    const Players& players() const { return (*playersOfKind_)[static_cast<std::size_t>(playersKind_)]; }

    Tile& tile_;
    // The players of every kind the tile has had, indexed by kind (none's stay empty), so that a
    // new level asks the registry for nothing it has asked before; rewound, they are as good as
    // new.
    std::unique_ptr<std::array<Players, 6>> playersOfKind_;
    // The kind whose players are shown; none before the first.
    TileKind playersKind_ = TileKind::none;
    mutable std::optional<AnimationPlayer> lockMarker_;
    // Not live, live; taken when the tile is first drawn as the source.
    mutable std::array<std::optional<AnimationPlayer>, 2> sourceMarks_;
};
