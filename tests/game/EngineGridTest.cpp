/*
 * Checks that drawing the grid puts each tile's picture into its own cell, by reading pixels back
 * from the back buffer. SetUp makes one bitmap with a red and a blue half, and an animation file
 * for each tile kind and picture that points into one half, so a pixel's colour tells a resting
 * tile from a turning one. The test sets a single tile turning, draws, and compares the whole
 * board.
 */
#include "2d/DDRenderer2D.h"
#include "game/EngineFixture.h"
#include "game/TileView.h"
#include "support/BmpFixture.h"
#include <array>

namespace {

// Black is what clearing the buffer leaves where no tile is drawn.
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xff0000;
constexpr std::uint32_t blue = 0x0000ff;

// Every tile picture a solid 32 x 32 block: resting ones red, turning ones blue.
class EngineGridTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BmpSpec blocks;
        blocks.width = 64;
        blocks.height = 32;
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 64; ++x) {
                // Pixels are added row by row, 64 to a row: the left 32 red, the right 32 blue.
                blocks.pixels.push_back(x < 32 ? red : blue);
            }
        }
        writeFile("images/blocks.bmp", makeBmp(blocks));
        for (TileKind kind :
             {TileKind::cross, TileKind::triway, TileKind::straight, TileKind::bent, TileKind::end}) {
            for (std::int32_t picture = 0; picture < TileView::pictureCount; ++picture) {
                // Both turning pictures take their frame at x = 32, in the blue half, and the
                // others at 0. Live and dead tiles look alike here, so the test does not depend on
                // which are connected.
                const bool turn = picture == TileView::turn || picture == TileView::turnLive;
                writeFile("data/" + TileView::animationName(kind, static_cast<TileView::Picture>(picture)) +
                              ".anm",
                          std::string("<AnimationData image=\"blocks.bmp\" delay=\"0.2\" dims=\"32 32\">\n") +
                              "<Frame p=\"" + (turn ? "32" : "0") + " 0\"/>\n</AnimationData>\n");
            }
        }
    }
};

} // namespace

TEST_F(EngineGridTest, EachTilesViewIsDrawnAtItsCell) {
    Engine& engine = startGame(Mode::Hard);
    // A column of -1 means no tile found yet, and it ends the search below after the first click.
    Board::Cell turning{-1, -1};
    for (std::int32_t column = 0; column < Board::size && turning.column < 0; ++column) {
        if (board().tile(column, 7).kind() != TileKind::none) {
            turning = {column, 7};
            // No update follows before the drawing, so the tile is still turning then.
            click(centreOf(column, 7));
        }
    }
    ASSERT_GE(turning.column, 0);
    auto& renderer = static_cast<DDRenderer2D&>(Renderer::instance());
    renderer.clear();
    engine.drawGrid();
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board().tile(column, row);
            const std::uint32_t expected = tile.kind() == TileKind::none ? black
                                           : tile.turning()              ? blue
                                                                         : red;
            // Just the clicked tile may turn; a second one would also be blue and hide a misplaced
            // picture.
            EXPECT_EQ(tile.turning(), column == turning.column && row == turning.row);
            // The first and last pixels of the cell: a picture shifted by a single pixel would
            // leave one of them uncovered or give it to a neighbour.
            for (const auto [x, y] : std::array<std::array<std::int32_t, 2>, 2>{{{0, 0}, {31, 31}}}) {
                // The mask drops the top byte, so the comparison rests on the colour alone.
                EXPECT_EQ(renderer.backBufferPixel(Tile::pixels * column + x, Tile::pixels * row + y) &
                              0xffffff,
                          expected)
                    << column << "," << row;
            }
        }
    }
}
