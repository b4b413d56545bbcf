#include "2d/DDRenderer2D.h"
#include "TileDataFolder.h"
#include "game/TileView.h"
#include "puzzle/RecordingOwner.h"
#include "puzzle/Tile.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xff0000;
constexpr std::uint32_t green = 0x00ff00;
constexpr std::uint32_t blue = 0x0000ff;
constexpr std::uint32_t white = 0xffffff;
constexpr std::uint32_t cyan = 0x00ffff;
constexpr std::uint32_t yellow = 0xffff00;
constexpr std::uint32_t grey = 0x808080;

// A bent tile whose view's four pictures are solid blocks: resting red, resting live green,
// turning blue, turning live white; the source's marks cyan and, live, yellow; the lock marker
// grey. Drawn by the software renderer into its back buffer.
class TileDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.writeTiles({{255, 0, 0},
                         {0, 255, 0},
                         {0, 0, 255},
                         {255, 255, 255},
                         {0, 255, 255},
                         {255, 255, 0},
                         {128, 128, 128}});
        data.writeAnimation("bent_normal_left", "0.5", "0");
        data.writeAnimation("bent_normal_left_live", "0.5", "32");
        data.writeAnimation("bent_turn", "0.25", "64 64 64 64");
        data.writeAnimation("bent_turn_live", "0.25", "96 96 96 96");
        data.writeAnimation("source_mark", "1", "128");
        data.writeAnimation("source_mark_live", "1", "160");
        data.writeAnimation("tile_lock", "1", "192");
        tile = std::make_unique<Tile>(owner, 2, 1);
        view = std::make_unique<TileView>(*tile);
        tile->setSides(true, false, false, true);
    }
    void TearDown() override {
        view.reset();
        tile.reset();
    }

    // Draws the tile, as the level's source or not, with the origin at its place in the grid; the
    // colour of its top-left and bottom-right pixels, and whether the pixel just outside stayed
    // black.
    std::uint32_t drawn(bool source = false) {
        Renderer& renderer = Renderer::instance();
        renderer.clear();
        renderer.shiftOrigin(TileView::pixels * tile->column(), TileView::pixels * tile->row());
        view->draw(source);
        renderer.restoreOrigin();
        auto& buffer = static_cast<DDRenderer2D&>(renderer);
        const std::uint32_t corner = buffer.backBufferPixel(64, 32) & 0xffffff;
        EXPECT_EQ(buffer.backBufferPixel(95, 63) & 0xffffff, corner);
        EXPECT_EQ(buffer.backBufferPixel(63, 31) & 0xffffff, black);
        EXPECT_EQ(buffer.backBufferPixel(96, 64) & 0xffffff, black);
        return corner;
    }

    TileDataFolder data{testing::UnitTest::GetInstance()->current_test_info()->name()};
    RecordingOwner owner;
    std::unique_ptr<Tile> tile;
    std::unique_ptr<TileView> view;
};

} // namespace

TEST_F(TileDrawTest, RestingTileShowsItsPictureForLive) {
    EXPECT_EQ(drawn(), red);
    tile->setLive(true);
    EXPECT_EQ(drawn(), green);
}

TEST_F(TileDrawTest, TurningTileShowsTheTurnPictureForLive) {
    tile->rotate(true);
    EXPECT_EQ(drawn(), blue);
    tile->setLive(true);
    tile->update(0.125f);
    EXPECT_EQ(drawn(), white);
    tile->update(0.25f);
    tile->setSides(true, false, false, true);
    EXPECT_EQ(drawn(), green) << "back at rest";
}

TEST_F(TileDrawTest, EmptyTileDrawsNothing) {
    tile->setKind(TileKind::none);
    EXPECT_EQ(drawn(), black);
}

TEST_F(TileDrawTest, TheSourceShowsItsMarkForLiveAtRestAndTurning) {
    EXPECT_EQ(drawn(true), cyan);
    tile->setLive(true);
    EXPECT_EQ(drawn(true), yellow);
    EXPECT_EQ(drawn(false), green) << "a tile that is not the source has no mark";
    tile->rotate(true);
    tile->update(0.125f);
    ASSERT_TRUE(tile->turning());
    EXPECT_EQ(drawn(true), yellow);
    tile->setLive(false);
    EXPECT_EQ(drawn(true), cyan);
    EXPECT_EQ(drawn(false), blue);
}

TEST_F(TileDrawTest, TheLockMarkerLiesOverTheSourceMark) {
    tile->setLocked(true);
    EXPECT_EQ(drawn(true), grey);
    tile->setLive(true);
    EXPECT_EQ(drawn(true), grey);
}
