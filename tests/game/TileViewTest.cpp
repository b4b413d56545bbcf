/*
 * Checks that a view follows its tile through changes of sides, orientation and live state, and
 * through the passing of time. The tests act on the tile alone and read the result from the view's
 * picture name and its two players, one for the turning picture and one for the resting picture.
 * Each turn picture is one revolution, with orientation n at n quarters of its length; the resting
 * pictures keep times of their own.
 */
#include "game/TileView.h"
#include "TileDataFolder.h"
#include "media/AnimationData.h"
#include "media/ResourceRegistry.h"
#include "puzzle/RecordingOwner.h"
#include "puzzle/Tile.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// A bent tile and its view. The bent turn pictures hold a revolution as long as the tile's four
// quarter turns (four frames of 0.2 s), as the generated ones do; the straight ones last 1 s.
// The resting pictures last 2 s. The frames need no picture to count.
class TileViewTest : public ::testing::Test {
protected:
    // The animation files are written before the tile gets its sides, so they are there whenever
    // the view asks for them. Left and down open make a bent tile at orientation 0, the starting
    // point of the tests.
    void SetUp() override {
        Tile::rotationSpeed = 1.0f;
        for (const char* name : {"bent_turn", "bent_turn_live"}) {
            data.writeAnimation(name, "0.2", "0 32 64 96");
        }
        for (const char* name : {"straight_turn", "straight_turn_live"}) {
            data.writeAnimation(name, "0.25", "0 32 64 96");
        }
        for (const char* name : {"bent_normal_left", "bent_normal_left_live", "bent_normal_up"}) {
            data.writeAnimation(name, "0.5", "0 32 64 96");
        }
        tile = std::make_unique<Tile>(owner, 0, 0);
        view = std::make_unique<TileView>(*tile);
        tile->setSides(true, false, false, true);
    }
    void TearDown() override {
        // The view goes before the tile it refers to. The registry is then counted while data
        // still keeps the services alive; anything above 0 means an animation was not released.
        view.reset();
        tile.reset();
        EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 0u) << "a view kept an animation";
        Tile::rotationSpeed = 1.0f;
    }

    TileDataFolder data{testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingOwner owner;
    std::unique_ptr<Tile> tile;
    std::unique_ptr<TileView> view;
};

} // namespace

// Only names are compared here, so it does not matter that some of them, such as bent_normal_down,
// have no file.
TEST_F(TileViewTest, RestingPictureFollowsOrientationAndLive) {
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_left");
    tile->setLive(true);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_left_live");
    tile->setOrientation(2);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_right_live");
    tile->setLive(false);
    tile->setOrientation(3);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_down");
    tile->setSides(false, false, true, false);
    EXPECT_EQ(view->currentAnimationName(), "end_normal_right");
}

TEST_F(TileViewTest, TurnPicturesShowTheOrientationsAtTheirQuarterPoints) {
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.0f);
    // Starting from 1 and ending at 0 makes every step a real change. Both the plain and the live
    // picture must be moved along: at orientation 3 each stands at 0.6.
    for (std::int32_t orientation : {1, 2, 3, 0}) {
        tile->setOrientation(orientation);
        EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.2f * static_cast<float>(orientation));
        tile->setLive(true);
        EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.2f * static_cast<float>(orientation));
        tile->setLive(false);
    }
}

TEST_F(TileViewTest, TurnPictureFollowsTheTurnToTheNextQuarterPoint) {
    tile->rotate(true);
    tile->update(0.125f);
    // Steps of 0.125 and 0.0625 are exact in binary, so the times can be compared without
    // tolerance.
    EXPECT_EQ(view->turnPlayer().time(), 0.125f);
    tile->update(0.0625f);
    EXPECT_EQ(view->turnPlayer().time(), 0.1875f);
    ASSERT_TRUE(tile->turning());
    // The total of 0.25 passes the 0.2 s of a quarter turn; the picture is put at 0.2 and the
    // surplus is dropped.
    tile->update(0.0625f);
    ASSERT_FALSE(tile->turning());
    EXPECT_EQ(view->turnPlayer().time(), 0.2f) << "at the quarter point of orientation 1";
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_up");
}

TEST_F(TileViewTest, LoweringTurnPlaysBackwardsFromZeroToThree) {
    tile->rotate(false);
    tile->update(0.125f);
    // A lowering turn from 0 runs below zero while it plays. When it ends the time becomes 0.6,
    // the quarter point of orientation 3, instead of staying negative.
    EXPECT_EQ(view->turnPlayer().time(), -0.125f);
    tile->update(0.125f);
    EXPECT_EQ(tile->orientation(), 3);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.6f);
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_r"});
}

TEST_F(TileViewTest, ARevolutionOfAnotherLengthStillTurnsAQuarterInTheTurnsTime) {
    tile->setSides(true, true, false, false);
    ASSERT_FLOAT_EQ(view->turnPlayer().length(), 1.0f);
    tile->rotate(true);
    // A quarter of this picture is 0.25 s long but must pass in the turn's 0.2 s, so it plays at
    // 1.25 times the speed: 0.1 s moves it 0.125.
    tile->update(0.1f);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.125f) << "half of the quarter from 0 to 0.25";
    // A new speed counts at once, even in mid-turn: 0.1 * 0.5 * 1.25 adds 0.0625.
    Tile::rotationSpeed = 0.5f;
    tile->update(0.1f);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.1875f);
}

TEST_F(TileViewTest, OnlyTheTurnPictureMatchingLiveMoves) {
    tile->setLive(true);
    tile->rotate(true);
    tile->update(0.125f);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.125f);
    // The plain picture has stood still at 0 while the live one played, and goes on from there,
    // not from 0.125.
    tile->setLive(false);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.0f);
    tile->update(0.0625f);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.0625f);
    // The turn's own time is now 0.125 + 0.0625 + 0.0625 = 0.25, past 0.2, although neither
    // picture has played that long.
    tile->update(0.0625f);
    ASSERT_FALSE(tile->turning()) << "the turn's time counts whichever picture played it";
    tile->setLive(true);
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.2f) << "both are put at the quarter point at the end";
}

TEST_F(TileViewTest, RestingPictureAdvancesAndKeepsItsTimeWhileNotShown) {
    tile->update(0.375f);
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.375f);
    // The tile is not live yet, and setting the same state again must not restart the picture.
    tile->setLive(false);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_left");
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.375f);
    tile->setLive(true);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_left_live");
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.0f);
    tile->update(0.25f);
    tile->setLive(false);
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.375f) << "the live picture played, not this one";
    // One turn there and one back return to the first picture. The 0.05 s by which each update
    // overshoots its turn is not given to the resting picture either.
    tile->rotate(true);
    tile->update(0.25f);
    tile->rotate(false);
    tile->update(0.25f);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_left");
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.375f) << "a turn does not play the resting pictures";
}

TEST_F(TileViewTest, NewSidesOfTheSameKindStartThePicturesAfresh) {
    tile->update(0.375f);
    // Emptying the tile in between makes the same sides count as new, so the time returns from
    // 0.375 to 0; the length is four frames of 0.5 s.
    tile->setKind(TileKind::none);
    tile->setSides(true, false, false, true);
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.0f);
    EXPECT_FLOAT_EQ(view->currentPlayer().length(), 2.0f);
}

TEST_F(TileViewTest, AViewOfATileThatHasAKindShowsItFromTheStart) {
    view.reset();
    tile->setOrientation(3);
    // This view is made when the tile already has its kind and orientation, so it must take them
    // over itself instead of waiting for a change: 3 * 0.2 = 0.6.
    view = std::make_unique<TileView>(*tile);
    EXPECT_EQ(view->currentAnimationName(), "bent_normal_down");
    EXPECT_FLOAT_EQ(view->turnPlayer().time(), 0.6f);
    tile->update(0.25f);
    EXPECT_FLOAT_EQ(view->currentPlayer().time(), 0.25f);
}

TEST_F(TileViewTest, ADestroyedViewIsNoLongerTold) {
    view.reset();
    // With the view gone, a turn, its end and a change of sides must all pass without reaching it.
    // The turn ends at orientation 1; the 0 comes from opening all four sides afterwards.
    tile->rotate(true);
    tile->update(0.25f);
    tile->setSides(true, true, true, true);
    EXPECT_EQ(tile->orientation(), 0);
}
