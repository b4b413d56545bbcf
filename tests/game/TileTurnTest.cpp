/*
 * Checks the tile's turns against the clocks of its animation players, with animation files
 * written to a scratch folder. The expected values follow from a turn animation of 1 s, in which
 * orientation n sits at n * 0.25 s. A turn moves the player that matches the live flag, and at its
 * end the player is put on the new orientation's point.
 */
#include "RecordingOwner.h"
#include "TileDataFolder.h"
#include "game/Tile.h"
#include "media/AnimationData.h"
#include "media/ResourceRegistry.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

// Bent tiles whose turn animations last 1 s (four frames of 0.25 s) and whose resting pictures
// last 2 s; the frames need no picture to count.
class TileTurnTest : public ::testing::Test {
protected:
    // The files are written before the tile gets its sides, so they are there when its kind asks
    // for its animations.
    void SetUp() override {
        Tile::rotationSpeed = 1.0f;
        for (const char* name : {"bent_turn", "bent_turn_live"}) {
            data.writeAnimation(name, "0.25", "0 32 64 96");
        }
        for (const char* name : {"bent_normal_left", "bent_normal_left_live", "bent_normal_up"}) {
            data.writeAnimation(name, "0.5", "0 32 64 96");
        }
        tile = std::make_unique<Tile>(owner, 0, 0);
        tile->setSides(true, false, false, true);
    }
    void TearDown() override {
        // The tile has to go first, since it holds the animations; the registry must then be
        // empty, which shows that it let them all go.
        tile.reset();
        EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 0u) << "a tile kept an animation";
        Tile::rotationSpeed = 1.0f;
    }

    TileDataFolder data{testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingOwner owner;
    std::unique_ptr<Tile> tile;
};

} // namespace

TEST_F(TileTurnTest, TurnPlayersShowTheOrientationsAtTheirQuarterPoints) {
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.0f);
    // Ends with 0 so that the starting position is also reached by a change, coming from 0.75.
    for (std::int32_t orientation : {1, 2, 3, 0}) {
        tile->setOrientation(orientation);
        EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.25f * static_cast<float>(orientation));
        tile->setLive(true);
        EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.25f * static_cast<float>(orientation));
        tile->setLive(false);
    }
}

TEST_F(TileTurnTest, QuarterTurnEndsOnceMoreThanAQuarterOfTheAnimationHasPlayed) {
    tile->rotate(true);
    tile->update(0.125f);
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.125f);
    tile->update(0.125f);
    EXPECT_EQ(tile->orientation(), 0) << "exactly a quarter is not yet more than a quarter";
    tile->update(0.0625f);
    EXPECT_EQ(tile->orientation(), 1);
    // The updates add up to 0.3125, but the player is put back to the quarter point: the excess
    // must not build up over several turns.
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.25f);
    EXPECT_EQ(tile->currentAnimationName(), "bent_normal_up");
}

TEST_F(TileTurnTest, FasterRotationShortensTheTurn) {
    Tile::rotationSpeed = 2.0f;
    tile->rotate(true);
    // Counts as 0.25 at double speed, exactly a quarter and so not yet the end; the next update
    // brings it to 0.375.
    tile->update(0.125f);
    EXPECT_EQ(tile->orientation(), 0);
    tile->update(0.0625f);
    EXPECT_EQ(tile->orientation(), 1);
}

TEST_F(TileTurnTest, LoweringTurnPlaysBackwardsFromZeroToThree) {
    tile->rotate(false);
    tile->update(0.125f);
    // The time runs below zero during the turn and is only brought into the animation at the end,
    // to 3 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), -0.125f);
    tile->update(0.25f);
    EXPECT_EQ(tile->orientation(), 3);
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.75f);
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_r"});
}

TEST_F(TileTurnTest, OnlyTheTurnPlayerMatchingLiveMoves) {
    tile->setLive(true);
    tile->rotate(true);
    tile->update(0.125f);
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.125f);
    tile->setLive(false);
    // The player for the tile that is not live has not moved from 0 while the live one played.
    EXPECT_FLOAT_EQ(tile->turnPlayer().time(), 0.0f);
}

TEST_F(TileTurnTest, ClickDuringATurnIsIgnored) {
    tile->rotate(true);
    tile->update(0.125f);
    tile->rotate(true);
    tile->rotate(false);
    tile->update(0.25f);
    EXPECT_EQ(tile->orientation(), 1);
    tile->update(1.0f);
    EXPECT_EQ(tile->orientation(), 1) << "no second turn was queued";
    EXPECT_EQ(owner.sounds, std::vector<std::string>{"turn_l"});
    tile->rotate(true);
    EXPECT_EQ(owner.sounds.size(), 2u) << "at rest again, the tile takes a new turn";
}

TEST_F(TileTurnTest, RestingPictureAdvancesAndKeepsItsTimeWhenLiveDoesNotChange) {
    tile->update(0.375f);
    EXPECT_FLOAT_EQ(tile->currentPlayer().time(), 0.375f);
    tile->setLive(false);
    EXPECT_EQ(tile->currentAnimationName(), "bent_normal_left");
    EXPECT_FLOAT_EQ(tile->currentPlayer().time(), 0.375f);
    tile->setLive(true);
    EXPECT_EQ(tile->currentAnimationName(), "bent_normal_left_live");
    // The live picture has its own player, which has not been shown yet and so starts at 0.
    EXPECT_FLOAT_EQ(tile->currentPlayer().time(), 0.0f);
}

TEST_F(TileTurnTest, NewSidesOfTheSameKindStartThePicturesAfresh) {
    tile->update(0.375f);
    // Passing through the empty kind makes the same sides count as a new shape, so the 0.375
    // already played is lost.
    tile->setKind(TileKind::none);
    tile->setSides(true, false, false, true);
    EXPECT_FLOAT_EQ(tile->currentPlayer().time(), 0.0f);
    EXPECT_FLOAT_EQ(tile->currentPlayer().length(), 2.0f);
}
