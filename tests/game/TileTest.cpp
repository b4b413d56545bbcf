/*
 * Checks a tile's rules without any picture files: which sides each kind opens at each
 * orientation, how a set of sides is turned back into a kind and orientation, which picture name
 * results, and how a turn runs. A turn is begun by rotate, which tells the owner its sound, and
 * completed by update, which changes the orientation. The recording owner keeps the sounds so that
 * the tests can compare them.
 */
#include "game/Tile.h"
#include "RecordingOwner.h"
#include "support/HeadlessRenderer.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Open sides as text in the order left, up, right, down ("LU.." = open left and up).
std::string openSides(const Tile& tile) {
    // A closed side leaves a dot in its place, so the text is four characters long whatever is
    // open. The letters stand in the order of the side numbers 0 to 3.
    std::string text;
    const char names[] = {'L', 'U', 'R', 'D'};
    for (std::int32_t side = 0; side < 4; ++side) {
        text += tile.isOpen(side) ? names[side] : '.';
    }
    return text;
}

class TileTest : public ::testing::Test {
protected:
    // The speed is static and so shared by all tiles; it is put back on both sides of a test so
    // that no test depends on the one before.
    void SetUp() override { Tile::rotationSpeed = 1.0f; }
    void TearDown() override { Tile::rotationSpeed = 1.0f; }

    HeadlessRenderer renderer;
    RecordingOwner owner;
    Tile tile{owner, 3, 4};
};

} // namespace

TEST_F(TileTest, IsOpenForEveryKindAndOrientation) {
    struct Case {
        TileKind kind;
        const char* sides[4];
    };
    const Case cases[] = {
        {TileKind::cross, {"LURD", "LURD", "LURD", "LURD"}},
        {TileKind::triway, {"L.RD", "LU.D", "LUR.", ".URD"}},
        {TileKind::straight, {"L.R.", ".U.D", "L.R.", ".U.D"}},
        {TileKind::bent, {"L..D", "LU..", ".UR.", "..RD"}},
        {TileKind::end, {"...D", "L...", ".U..", "..R."}},
        {TileKind::none, {"....", "....", "....", "...."}},
    };
    for (const Case& c : cases) {
        tile.setKind(c.kind);
        // The column in the table is the orientation: the bent kind at 1 must read "LU..", left
        // and up open.
        for (std::int32_t orientation = 0; orientation < 4; ++orientation) {
            tile.setOrientation(orientation);
            EXPECT_EQ(openSides(tile), c.sides[orientation])
                << "kind " << static_cast<int>(c.kind) << " orientation " << orientation;
        }
    }
}

TEST_F(TileTest, SidesGiveTheKindAndOrientationThatOpenExactlyThem) {
    struct Case {
        bool left, right, up, down;
        TileKind kind;
        std::int32_t orientation;
    };
    // These are the fifteen ways to open at least one side. A straight tile opens the same sides
    // at 0 and 2, and at 1 and 3, and a cross at all four orientations; the lowest one is
    // expected.
    const Case cases[] = {
        {true, false, false, false, TileKind::end, 1},     {false, true, false, false, TileKind::end, 3},
        {false, false, true, false, TileKind::end, 2},     {false, false, false, true, TileKind::end, 0},
        {true, true, false, false, TileKind::straight, 0}, {false, false, true, true, TileKind::straight, 1},
        {true, false, true, false, TileKind::bent, 1},     {true, false, false, true, TileKind::bent, 0},
        {false, true, true, false, TileKind::bent, 2},     {false, true, false, true, TileKind::bent, 3},
        {false, true, true, true, TileKind::triway, 3},    {true, false, true, true, TileKind::triway, 1},
        {true, true, false, true, TileKind::triway, 0},    {true, true, true, false, TileKind::triway, 2},
        {true, true, true, true, TileKind::cross, 0},
    };
    for (const Case& c : cases) {
        // The arguments go left, right, up, down, unlike the left, up, right, down of openSides.
        tile.setSides(c.left, c.right, c.up, c.down);
        EXPECT_EQ(tile.kind(), c.kind);
        EXPECT_EQ(tile.orientation(), c.orientation);
        EXPECT_EQ(tile.isOpen(Tile::left), c.left);
        EXPECT_EQ(tile.isOpen(Tile::right), c.right);
        EXPECT_EQ(tile.isOpen(Tile::up), c.up);
        EXPECT_EQ(tile.isOpen(Tile::down), c.down);
    }
}

TEST_F(TileTest, NoSidesEmptyTheTileAndKeepTheOrientation) {
    // Left alone gives orientation 1, so that keeping the orientation can be told from resetting
    // it to 0.
    tile.setSides(true, false, false, false);
    tile.setSides(false, false, false, false);
    EXPECT_EQ(tile.kind(), TileKind::none);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_EQ(openSides(tile), "....");
    // An empty tile ignores the turn: no sound is reported, and a whole second of updating leaves
    // the orientation at 1.
    tile.rotate(true);
    tile.update(1.0f);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_TRUE(owner.sounds.empty());
}

TEST_F(TileTest, RestingPictureFollowsOrientationAndLive) {
    tile.setSides(true, false, false, true);
    EXPECT_EQ(tile.currentAnimationName(), "bent_normal_left");
    tile.setLive(true);
    EXPECT_EQ(tile.currentAnimationName(), "bent_normal_left_live");
    tile.setOrientation(2);
    EXPECT_EQ(tile.currentAnimationName(), "bent_normal_right_live");
    tile.setLive(false);
    tile.setOrientation(3);
    EXPECT_EQ(tile.currentAnimationName(), "bent_normal_down");
    // The last word of the name follows the orientation (0 left, 1 up, 2 right, 3 down), not the
    // open side: an end open upwards has orientation 2 and so is called "right".
    tile.setSides(false, false, true, false);
    EXPECT_EQ(tile.currentAnimationName(), "end_normal_right");
}

TEST_F(TileTest, TurnRaisingTheOrientationPlaysTurnLeft) {
    tile.setSides(true, false, false, true);
    tile.rotate(true);
    // The sound is reported by rotate itself, before any update.
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_l"});
    EXPECT_EQ(tile.orientation(), 0) << "the orientation changes only when the turn has played";
    tile.update(0.01f);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_EQ(openSides(tile), "LU..");
    EXPECT_EQ(tile.currentAnimationName(), "bent_normal_up");
}

TEST_F(TileTest, TurnLoweringTheOrientationFromZeroEndsAtThree) {
    tile.setSides(false, false, false, true);
    ASSERT_EQ(tile.orientation(), 0);
    // One below 0 wraps round to 3, where an end opens to the right.
    tile.rotate(false);
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_r"});
    tile.update(0.01f);
    EXPECT_EQ(tile.orientation(), 3);
    EXPECT_EQ(openSides(tile), "..R.");
}

TEST_F(TileTest, StraightTurnedTwiceLooksTheSame) {
    tile.setSides(false, false, true, true);
    for (int turn = 0; turn < 2; ++turn) {
        tile.rotate(true);
        // Each turn is completed before the next is begun; from 1 the two end at 3, which opens up
        // and down just as 1 does.
        tile.update(0.01f);
    }
    EXPECT_EQ(tile.orientation(), 3);
    EXPECT_EQ(openSides(tile), ".U.D");
}

TEST_F(TileTest, EmptyingATurningTileStopsTheTurn) {
    tile.setSides(true, true, false, false);
    tile.rotate(true);
    // Emptying the tile in mid-turn drops the turn for good: the long update leaves orientation 0,
    // and the new turn after refilling goes from 0 to 3 with nothing left over from the old one.
    tile.setKind(TileKind::none);
    tile.update(1.0f);
    EXPECT_EQ(tile.orientation(), 0);
    tile.setKind(TileKind::straight);
    tile.rotate(false);
    tile.update(0.01f);
    EXPECT_EQ(tile.orientation(), 3);
}
