#include "GameDataFixture.h"
#include "game/TileView.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "puzzle/BoardOwner.h"
#include "puzzle/Tile.h"
#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

// The tile keeps its own time for a turn, and its view stretches a turn animation to that time.
// The generated ones last exactly four of the tile's quarter turns, so they play at their own
// pace, frame for frame as the game has always shown them.

namespace {

class SilentOwner : public BoardOwner {
public:
    void playSound(std::string_view) override {}
    void playMusic() override {}
};

constexpr std::array<TileKind, 5> placedKinds = {TileKind::cross, TileKind::triway, TileKind::straight,
                                                 TileKind::bent, TileKind::end};

// The frame number a player shows, or -1 when it shows none. Told by its time, not by its
// surface: frames that look alike (a straight tile half a turn on) share one.
int frameShown(const AnimationPlayer& player) {
    const AnimationData& animation = *player.resource();
    const Image& picture = animation.picture();
    const std::optional<std::size_t> frame =
        AnimationData::frameIndexAt(player.time(), animation.length(), picture.frameCount());
    if (!frame || !player.currentSurface() || picture.frameSurface(*frame) != player.currentSurface()) {
        return -1;
    }
    return static_cast<int>(*frame);
}

class TileTurnDataTest : public GameDataFixture {
protected:
    void TearDown() override {
        Tile::rotationSpeed = 1.0f;
        GameDataFixture::TearDown();
    }
};

} // namespace

TEST_F(TileTurnDataTest, TurnAnimationsLastExactlyFourQuarterTurns) {
    for (TileKind kind : placedKinds) {
        for (TileView::Picture picture : {TileView::turn, TileView::turnLive}) {
            const std::string& name = TileView::animationName(kind, picture);
            AnimationPlayer turn(name);
            ASSERT_NE(turn.resource(), nullptr) << name;
            // Equal as floats, so the view plays the tile's steps unscaled, as the game always has.
            EXPECT_EQ(turn.length(), 4 * Tile::quarterTurnSeconds) << name;
            EXPECT_EQ(turn.resource()->picture().frameCount() % 4, 0u) << name;
        }
    }
}

// Turns from every orientation in both directions, live or not, at the slowest and the usual
// speed, in frames of the whole-game tests' length: every frame shown while turning lies between
// the quarter points of the old and the new orientation (or one past the new), the picture gets
// next to the new point before the turn ends, and the turn ends on it.
TEST_F(TileTurnDataTest, ATurnShowsTheFramesBetweenTwoQuarterPointsAndEndsOnTheNext) {
    SilentOwner owner;
    Tile tile(owner, 0, 0);
    TileView view(tile);
    for (TileKind kind : placedKinds) {
        for (const bool live : {false, true}) {
            for (const bool direction : {true, false}) {
                for (const float speed : {1.0f, 0.3f}) {
                    for (std::int32_t start = 0; start < 4; ++start) {
                        tile.setKind(kind);
                        tile.setOrientation(start);
                        tile.setLive(live);
                        Tile::rotationSpeed = speed;
                        const std::string what =
                            TileView::animationName(kind, live ? TileView::turnLive : TileView::turn) +
                            (direction ? " raising" : " lowering") + " from " + std::to_string(start) +
                            " at speed " + std::to_string(speed);
                        const int frames =
                            static_cast<int>(view.turnPlayer().resource()->picture().frameCount());
                        const int quarter = frames / 4;
                        tile.rotate(direction);
                        int farthest = 0;
                        while (tile.turning()) {
                            const int shown = frameShown(view.turnPlayer());
                            ASSERT_GE(shown, 0) << what;
                            // Frames from the old quarter point, counted in the turn's direction.
                            const int offset = shown - quarter * start;
                            const int along = ((direction ? offset : -offset) + frames) % frames;
                            // A turn ends only once more than its time has played, and frame
                            // times add up with rounding, so the frame just past the new point
                            // may show once.
                            ASSERT_LE(along, quarter + 1)
                                << what << ": the picture passed the new orientation";
                            farthest = std::max(farthest, along);
                            tile.update(0.02f);
                        }
                        EXPECT_GE(farthest, quarter - 1) << what << ": the turn ended early";
                        EXPECT_EQ(tile.orientation(), (start + (direction ? 1 : 3)) % 4) << what;
                        EXPECT_EQ(frameShown(view.turnPlayer()), quarter * tile.orientation()) << what;
                    }
                }
            }
        }
    }
}
