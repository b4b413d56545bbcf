/*
 * Draws the board with pictures of plain colour and reads the back buffer to see that each tile,
 * and the mark of the source, lands in its own cell. SetUp() writes one strip of four blocks and
 * the animation files that cut it up; this has to happen before a game loads them. A test then
 * brings tiles into a state by clicks and frames, draws, and works out the colour due in each cell
 * from the tile itself: black for none, blue for turning, red for resting.
 */
#include "2d/DDRenderer2D.h"
#include "game/EngineFixture.h"
#include "game/TileView.h"
#include "support/BmpFixture.h"
#include <array>

namespace {

// An empty cell shows what clear() left there, so the tests clear before they draw.
constexpr std::uint32_t black = 0x000000;
constexpr std::uint32_t red = 0xff0000;
constexpr std::uint32_t blue = 0x0000ff;
constexpr std::uint32_t green = 0x00ff00;
constexpr std::uint32_t cyan = 0x00ffff;
// Pixels of this colour in a mark let the tile beneath show through, which the check near the
// cell's corner depends on.
constexpr std::uint32_t transparent = 0xff00ff;

// The middle 8 x 8 pixels of a 32 x 32 cell.
bool inMiddle(std::int32_t x, std::int32_t y) {
    // The marks lie side by side in the strip, hence the remainder: x = 80 and x = 112 both give
    // 16, inside the square, while x = 75 gives 11, outside. The strip is one cell high, so y
    // needs none.
    return x % 32 >= 12 && x % 32 < 20 && y >= 12 && y < 20;
}

// Every tile picture a solid 32 x 32 block: resting ones red, turning ones blue. The source's
// marks are transparent but for a square in the middle, green for the live one, cyan for the
// other.
class EngineGridTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        BmpSpec blocks;
        // Four cells of 32 pixels: red from 0, blue from 32, the green square's cell from 64, the
        // cyan one's from 96.
        blocks.width = 128;
        blocks.height = 32;
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 128; ++x) {
                const std::uint32_t mark = x < 96 ? green : cyan;
                // Pixels go in row by row. The square has twelve rows above and twelve below it,
                // so the picture is the same upside down.
                blocks.pixels.push_back(x < 32 ? red : x < 64 ? blue : inMiddle(x, y) ? mark : transparent);
            }
        }
        writeFile("images/blocks.bmp", makeBmp(blocks));
        // The second of each pair is the left edge of the mark's block in the strip.
        for (const auto& [name, left] :
             {std::pair{"source_mark_live", "64"}, std::pair{"source_mark", "96"}}) {
            writeFile(std::string("data/") + name + ".anm",
                      std::string("<AnimationData image=\"blocks.bmp\" delay=\"1\" dims=\"32 32\">\n") +
                          "<Frame p=\"" + left + " 0\"/>\n</AnimationData>\n");
        }
        for (TileKind kind :
             {TileKind::cross, TileKind::triway, TileKind::straight, TileKind::bent, TileKind::end}) {
            for (std::int32_t picture = 0; picture < TileView::pictureCount; ++picture) {
                // Live and unlit tiles share a colour, so these tests tell resting from turning,
                // and see liveness only in the source's mark.
                const bool turn = picture == TileView::turn || picture == TileView::turnLive;
                // Each animation has a single frame, so the pixels do not depend on how much time
                // has passed.
                writeFile("data/" + TileView::animationName(kind, static_cast<TileView::Picture>(picture)) +
                              ".anm",
                          std::string("<AnimationData image=\"blocks.bmp\" delay=\"0.2\" dims=\"32 32\">\n") +
                              "<Frame p=\"" + (turn ? "32" : "0") + " 0\"/>\n</AnimationData>\n");
            }
        }
    }

    // The whole engine drawn: at the source cell its mark over its tile, whose corners still show;
    // every other cell shows its tile alone.
    void expectTheMarkAtTheSourceAlone(const std::string& screen) {
        // The cast is unchecked and holds only while the fixture's renderer is a DDRenderer2D.
        auto& renderer = static_cast<DDRenderer2D&>(Renderer::instance());
        renderer.clear();
        engine().draw();
        for (std::int32_t row = 0; row < Board::size; ++row) {
            for (std::int32_t column = 0; column < Board::size; ++column) {
                const Tile& tile = board().tile(column, row);
                const std::uint32_t picture = tile.kind() == TileKind::none ? black
                                              : tile.turning()              ? blue
                                                                            : red;
                const bool source = column == board().sourceColumn() && row == board().sourceRow();
                const std::uint32_t mark = tile.live() ? green : cyan;
                const std::int32_t left = TileView::pixels * column;
                const std::int32_t top = TileView::pixels * row;
                // Pixel (16, 16) of the cell lies in the mark's square, which covers 12 to 19 both
                // ways; pixel (1, 1) lies outside it and must show the tile even under the mark.
                // The mask drops the top byte and keeps the colour.
                EXPECT_EQ(renderer.backBufferPixel(left + 16, top + 16) & 0xffffff, source ? mark : picture)
                    << screen << ": " << column << "," << row;
                EXPECT_EQ(renderer.backBufferPixel(left + 1, top + 1) & 0xffffff, picture)
                    << screen << ": " << column << "," << row;
            }
        }
    }
};

} // namespace

TEST_F(EngineGridTest, OnlyTheSourceCellDrawsTheSourceMarkOnEveryScreenOfTheBoard) {
    for (const Mode mode : {Mode::Easy, Mode::Normal, Mode::Hard, Mode::Expert}) {
        const std::string what = "mode " + std::to_string(static_cast<int>(mode)) + ", ";
        startGame(mode);
        // No frame follows the click, so the source is drawn in the middle of its turn.
        click(centreOf(board().sourceColumn(), board().sourceRow()));
        ASSERT_TRUE(board().tile(board().sourceColumn(), board().sourceRow()).turning());
        expectTheMarkAtTheSourceAlone(what + "the source turning");
        update(turnFrame);
        expectTheMarkAtTheSourceAlone(what + "playing");
        // Called on the engine directly, without the key. The frames after it let the walk turn
        // some tiles, so the board is drawn partly revealed.
        engine().giveUp();
        for (int frame = 0; frame < 50; ++frame) {
            update();
        }
        expectTheMarkAtTheSourceAlone(what + "the reveal");
        // Brings up the tally directly, whether or not the walk has reached its end.
        engine().levelSolved();
        update();
        expectTheMarkAtTheSourceAlone(what + "the tally");
    }
}

TEST_F(EngineGridTest, EachTilesViewIsDrawnAtItsCell) {
    Engine& engine = startGame(Mode::Hard);
    // A negative column means that no tile has been found yet; it also ends the search after the
    // first click, so a single tile is turning.
    Board::Cell turning{-1, -1};
    for (std::int32_t column = 0; column < Board::size && turning.column < 0; ++column) {
        if (board().tile(column, 7).kind() != TileKind::none) {
            turning = {column, 7};
            click(centreOf(column, 7));
        }
    }
    ASSERT_GE(turning.column, 0);
    auto& renderer = static_cast<DDRenderer2D&>(Renderer::instance());
    renderer.clear();
    // Draws the grid alone, so the source's cell is held to the same colours as the others.
    engine.drawGrid();
    for (std::int32_t row = 0; row < Board::size; ++row) {
        for (std::int32_t column = 0; column < Board::size; ++column) {
            const Tile& tile = board().tile(column, row);
            const std::uint32_t expected = tile.kind() == TileKind::none ? black
                                           : tile.turning()              ? blue
                                                                         : red;
            // Guards the expectation itself: were the clicked tile not turning, every picture
            // would be red and a mix-up of cells could pass.
            EXPECT_EQ(tile.turning(), column == turning.column && row == turning.row);
            // Opposite corners of the cell: a picture one pixel out of place uncovers one of them,
            // which shows wherever the colour beside it differs.
            for (const auto [x, y] : std::array<std::array<std::int32_t, 2>, 2>{{{0, 0}, {31, 31}}}) {
                EXPECT_EQ(
                    renderer.backBufferPixel(TileView::pixels * column + x, TileView::pixels * row + y) &
                        0xffffff,
                    expected)
                    << column << "," << row;
            }
        }
    }
}
