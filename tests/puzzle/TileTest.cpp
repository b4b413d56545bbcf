/*
 * Drives a single tile through its sides, turns and listener calls, with a recording owner in
 * place of the game. A test shapes the tile with setSides() or setKind(), starts a turn with
 * rotate() and lets time pass with update(); orientation and open sides change once the turn has
 * played out. Sounds are read back from the owner, and the listener's records show what a view
 * would be told and in which order.
 */
#include "puzzle/Tile.h"
#include "RecordingListener.h"
#include "RecordingOwner.h"
#include "puzzle/TileIdle.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The tile on its own: no pictures, no files, no renderer.

namespace {

using Told = RecordingListener::Told;

// Open sides as text in the order left, up, right, down ("LU.." = open left and up).
std::string openSides(const Tile& tile) {
    // The side numbers run left, up, right, down, while setSides() takes left, right, up, down;
    // keep the two orders apart when adding cases.
    std::string text;
    const char names[] = {'L', 'U', 'R', 'D'};
    for (std::int32_t side = 0; side < 4; ++side) {
        text += tile.isOpen(side) ? names[side] : '.';
    }
    return text;
}

class TileTest : public ::testing::Test {
protected:
    // The speed is static and so shared by all tiles; resetting it before and after keeps one
    // test's speed out of the next.
    void SetUp() override { Tile::rotationSpeed = 1.0f; }
    void TearDown() override { Tile::rotationSpeed = 1.0f; }

    // A bent tile open left and down, orientation 0, at rest.
    void makeBent() {
        tile.setSides(true, false, false, true);
        ASSERT_EQ(tile.orientation(), 0);
    }

    // The owner is declared first because the tile is built with a reference to it; it is also
    // destroyed after the tile.
    RecordingOwner owner;
    Tile tile{owner, 3, 4};
};

} // namespace

TEST_F(TileTest, IsOpenForEveryKindAndOrientation) {
    struct Case {
        TileKind kind;
        const char* sides[4];
    };
    // Raising the orientation by one moves each open side one place on in the order left, up,
    // right, down, and down goes to left: the triway's "L.RD" becomes "LU.D". A straight therefore
    // repeats after two steps.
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
    // These are all 15 ways to open at least one side. Where several orientations open the same
    // sides, the lowest is expected: 0 or 1 for a straight, 0 for a cross.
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
    tile.setSides(true, false, false, false);
    tile.setSides(false, false, false, false);
    EXPECT_EQ(tile.kind(), TileKind::none);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_EQ(openSides(tile), "....");
    // An empty tile ignores the turn altogether: no state change, no sound, and no movement
    // however much time passes.
    tile.rotate(true);
    EXPECT_FALSE(tile.turning());
    tile.update(1.0f);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_TRUE(owner.sounds.empty());
}

TEST_F(TileTest, TurnRaisingTheOrientationPlaysTurnLeftAndEndsOnlyAfterAQuarterTurnsTime) {
    makeBent();
    tile.rotate(true);
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_l"});
    EXPECT_TRUE(tile.turning());
    tile.update(0.1f);
    tile.update(0.1f);
    // Guards the test itself: only if the float sum equals the turn's time exactly does the next
    // check land on the boundary.
    ASSERT_EQ(0.1f + 0.1f, Tile::quarterTurnSeconds);
    EXPECT_EQ(tile.orientation(), 0) << "exactly a quarter turn's time is not yet more";
    EXPECT_EQ(openSides(tile), "L..D") << "the sides change only when the turn has played";
    tile.update(0.05f);
    EXPECT_EQ(tile.orientation(), 1);
    EXPECT_EQ(openSides(tile), "LU..");
    EXPECT_FALSE(tile.turning());
}

TEST_F(TileTest, TurnLoweringTheOrientationFromZeroEndsAtThree) {
    tile.setSides(false, false, false, true);
    ASSERT_EQ(tile.orientation(), 0);
    tile.rotate(false);
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_r"});
    // Lowering 0 wraps round to 3 and does not give -1.
    tile.update(0.25f);
    EXPECT_EQ(tile.orientation(), 3);
    EXPECT_EQ(openSides(tile), "..R.");
}

// The turn's time is the frames' times multiplied by the rotation speed of each frame.
TEST_F(TileTest, RotationSpeedSetsHowManyFramesATurnTakes) {
    struct Case {
        float speed;
        float dt;
        int frames;
    };
    // A turn ends in the first frame whose total exceeds 0.2 seconds. At speed 0.5 a frame of
    // 0.0625 counts as 0.03125: six make 0.1875, and the seventh reaches 0.21875. Steps that are
    // powers of two keep the sums exact.
    const Case cases[] = {
        {1.0f, 0.0625f, 4}, {2.0f, 0.0625f, 2}, {4.0f, 0.0625f, 1}, {0.5f, 0.0625f, 7}, {0.25f, 0.25f, 4},
    };
    for (const Case& c : cases) {
        makeBent();
        Tile::rotationSpeed = c.speed;
        tile.rotate(true);
        int frames = 0;
        // The cap of 100 frames makes a turn that does not end fail the check below instead of
        // hanging the run.
        while (tile.turning() && frames < 100) {
            tile.update(c.dt);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << "speed " << c.speed << " dt " << c.dt;
        EXPECT_EQ(tile.orientation(), 1) << "speed " << c.speed;
    }
    makeBent();
    Tile::rotationSpeed = 1.0f;
    tile.rotate(true);
    tile.update(0.125f);
    // Time already played keeps its old speed; the new speed counts from the next frame on. The
    // last frame adds 0.015625 to 0.1875, and 0.203125 is past 0.2.
    Tile::rotationSpeed = 0.5f;
    tile.update(0.125f);
    EXPECT_TRUE(tile.turning()) << "0.125 + 0.0625 played so far";
    tile.update(0.03125f);
    EXPECT_FALSE(tile.turning());
}

TEST_F(TileTest, StraightTurnedTwiceLooksTheSame) {
    tile.setSides(false, false, true, true);
    for (int turn = 0; turn < 2; ++turn) {
        tile.rotate(true);
        tile.update(0.25f);
    }
    // The upright straight starts at 1, so two turns give 3: the orientation counts on even though
    // the open sides are those of 1.
    EXPECT_EQ(tile.orientation(), 3);
    EXPECT_EQ(openSides(tile), ".U.D");
}

TEST_F(TileTest, ClickDuringATurnIsIgnored) {
    makeBent();
    tile.rotate(true);
    tile.update(0.125f);
    // Clicks in either direction are dropped during a turn, neither queued nor able to reverse it,
    // and they play no sound.
    tile.rotate(true);
    tile.rotate(false);
    tile.update(0.125f);
    EXPECT_EQ(tile.orientation(), 1);
    tile.update(1.0f);
    EXPECT_EQ(tile.orientation(), 1) << "no second turn was queued";
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_l"});
    tile.rotate(true);
    EXPECT_EQ(owner.sounds.size(), 2u) << "at rest again, the tile takes a new turn";
}

TEST_F(TileTest, EmptyingATurningTileStopsTheTurn) {
    tile.setSides(true, true, false, false);
    tile.rotate(true);
    tile.setKind(TileKind::none);
    EXPECT_FALSE(tile.turning());
    tile.update(1.0f);
    // The broken-off turn leaves the orientation at 0, so the new straight turned down from there
    // ends at 3.
    EXPECT_EQ(tile.orientation(), 0);
    tile.setKind(TileKind::straight);
    tile.rotate(false);
    tile.update(0.25f);
    EXPECT_EQ(tile.orientation(), 3);
}

TEST_F(TileTest, SetSidesAtRestLeavesATurnInProgressRunning) {
    makeBent();
    tile.rotate(true);
    tile.update(0.125f);
    // The same sides are set again halfway through. The 0.125 seconds played are kept, so another
    // 0.125 completes the turn.
    tile.setSides(true, false, false, true);
    EXPECT_TRUE(tile.turning()) << "new sides of a placed kind keep the state";
    tile.update(0.125f);
    EXPECT_EQ(tile.orientation(), 1);
}

// What the view is told is all it knows: the moments its pictures start, jump and play.
TEST_F(TileTest, TellsItsListenerWhatHappensInOrder) {
    RecordingListener listener;
    tile.setListener(&listener);
    tile.setSides(true, false, false, true);
    EXPECT_EQ(listener.take(), (std::vector<Told>{{"reshaped"}, {"reoriented"}}));
    tile.setOrientation(2);
    tile.setLive(true);
    // Setting the kind the tile already has still tells of a new shape, while the setLive() before
    // it tells nothing.
    tile.setKind(TileKind::bent);
    EXPECT_EQ(listener.take(), (std::vector<Told>{{"reoriented"}, {"reshaped"}}));

    tile.update(0.5f);
    EXPECT_EQ(listener.take(), (std::vector<Told>{{"rested", 0.5f}}));
    Tile::rotationSpeed = 2.0f;
    tile.rotate(false);
    tile.update(0.0625f);
    tile.update(0.0625f);
    EXPECT_EQ(tile.orientation(), 1);
    // At speed 2 a frame of 0.0625 is told as 0.125, negative because the orientation falls. The
    // second step is told whole although it runs past the quarter turn's 0.2, and the new
    // orientation comes last.
    EXPECT_EQ(listener.take(), (std::vector<Told>{{"turned", -0.125f}, {"turned", -0.125f}, {"reoriented"}}));

    tile.setKind(TileKind::none);
    tile.update(1.0f);
    EXPECT_TRUE(listener.take().empty()) << "an empty tile has nothing to show";
    tile.setSides(false, false, false, false);
    // Clearing the sides of a tile that is already empty still tells of the orientation, but not
    // of a shape.
    EXPECT_EQ(listener.take(), (std::vector<Told>{{"reoriented"}}));

    // A null listener detaches the view: the tile goes on changing and updating with nobody to
    // tell.
    tile.setListener(nullptr);
    tile.setSides(true, true, true, true);
    tile.update(1.0f);
    EXPECT_TRUE(listener.told.empty());
}

TEST_F(TileTest, ATurnReplacedByRestEndsWithoutMoving) {
    makeBent();
    tile.rotate(true);
    tile.update(0.125f);
    // Putting in the idle state drops the half-played turn. The orientation is raised only by a
    // turn that plays to its end, so it stays 0 even after another second.
    tile.replaceState(std::make_unique<TileIdle>(tile));
    EXPECT_FALSE(tile.turning());
    tile.update(1.0f);
    EXPECT_EQ(tile.orientation(), 0);
}
