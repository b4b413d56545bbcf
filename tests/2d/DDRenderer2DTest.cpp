/*
 * Checks the renderer through the pixels it leaves in its back buffer and, after a present, on the
 * display. The tests start a renderer, draw, and compare single pixels, a count of one colour or
 * the whole screen with a computed expectation. Blit tests use pictures whose colours encode their
 * own source position, so a shifted copy is noticed as well as a missing one. Other tests cover
 * the clip and origin stacks, lines, fills, text, brightness and the windowed setting, which is
 * kept in a file that a newly started renderer reads again.
 */
#include "2d/DDRenderer2D.h"
#include "2d/RenderFolderTest.h"
#include "2d/SystemFont.h"
#include "media/Image.h"
#include <chrono>
#include <climits>

namespace {
constexpr std::uint32_t magenta = 0x00FF00FF;
constexpr std::uint32_t green = 0x0000FF00;

// A distinct colour per pixel that is never the key: the source position can be read back.
std::uint32_t sourceColour(std::int32_t x, std::int32_t y) {
    // x takes the low 12 bits and y the bits above, so positions stay distinct while x is below
    // 4096 and y below 16. The fixed bit 16 keeps even pixel (0, 0) different from an untouched
    // black screen. Pixel (5, 3) gives 0x00013005.
    return 0x00010000u | (static_cast<std::uint32_t>(y) << 12) | static_cast<std::uint32_t>(x);
}

// Looks at the whole screen, so a stray pixel far from the drawing shows up in the count too.
int countPixels(DDRenderer2D& renderer, std::uint32_t value) {
    int count = 0;
    for (int y = 0; y < Renderer::screenHeight; ++y) {
        for (int x = 0; x < Renderer::screenWidth; ++x) {
            count += renderer.backBufferPixel(x, y) == value ? 1 : 0;
        }
    }
    return count;
}
} // namespace

class DDRenderer2DTest : public RenderFolderTest {
protected:
    std::unique_ptr<Surface> makeSurface(DDRenderer2D& renderer, std::int32_t width, std::int32_t height) {
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 0; y < height; ++y) {
            for (std::int32_t x = 0; x < width; ++x) {
                pixels.push_back(sourceColour(x, y));
            }
        }
        const std::vector<std::uint8_t> bytes = bgr(pixels);
        // The byte buffer dies with this call, so later draws rely on the surface having taken
        // what it needs from it.
        return renderer.createSurface(width, height, bytes.data(), width);
    }

    // Every pixel inside `shown` holds the source pixel at sourceTopLeft + offset; all others
    // are still black.
    static void expectOnly(DDRenderer2D& renderer, const Rect& shown, Point sourceTopLeft) {
        // Mismatches are counted and checked once at the end, so that a wrong blit gives one
        // failure instead of up to 307200.
        int wrong = 0;
        for (int y = 0; y < Renderer::screenHeight; ++y) {
            for (int x = 0; x < Renderer::screenWidth; ++x) {
                // Right and bottom are exclusive. An empty `shown` therefore contains no pixel,
                // and the whole screen must be black.
                const bool inside =
                    x >= shown.x && y >= shown.y && x < shown.x + shown.width && y < shown.y + shown.height;
                // With `shown` at (0, 0) and sourceTopLeft (5, 0), screen pixel (3, 2) must hold
                // source pixel (8, 2).
                const std::uint32_t expected =
                    inside ? sourceColour(sourceTopLeft.x + x - shown.x, sourceTopLeft.y + y - shown.y) : 0;
                wrong += renderer.backBufferPixel(x, y) == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
};

// `shown` is the part of the screen that must change, and sourceTopLeft is the source pixel
// expected in its top left corner.
struct BlitCase {
    const char* name;
    Point surfaceSize;
    Point destination;
    Rect source;
    Rect shown;
    Point sourceTopLeft;
};

TEST_F(DDRenderer2DTest, BlitIsClippedToTheScreen) {
    // A 20 wide surface at x = -5 loses five columns, so 15 remain and start at source column 5. A
    // source rectangle starting at (-2, -3) keeps its offset to the destination: surface pixel (0,
    // 0) lands at (52, 53), not at (50, 50). The far outside case would overflow if sizes were
    // added to the destination in 32 bits.
    const BlitCase cases[] = {
        {"inside", {20, 10}, {100, 50}, {0, 0, 20, 10}, {100, 50, 20, 10}, {0, 0}},
        {"half out on the left", {20, 10}, {-5, 0}, {0, 0, 20, 10}, {0, 0, 15, 10}, {5, 0}},
        {"half out at the top", {20, 10}, {3, -4}, {0, 0, 20, 10}, {3, 0, 20, 6}, {0, 4}},
        {"half out at the right", {20, 10}, {630, 0}, {0, 0, 20, 10}, {630, 0, 10, 10}, {0, 0}},
        {"half out at the bottom", {20, 10}, {0, 475}, {0, 0, 20, 10}, {0, 475, 20, 5}, {0, 0}},
        {"sub-rectangle", {20, 10}, {7, 9}, {4, 3, 5, 2}, {7, 9, 5, 2}, {4, 3}},
        {"touching the left edge from outside", {20, 10}, {-20, 0}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0}},
        {"touching the top edge from outside", {20, 10}, {0, -10}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0}},
        {"touching the right edge from outside", {20, 10}, {640, 0}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0}},
        {"touching the bottom edge from outside", {20, 10}, {0, 480}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0}},
        {"far outside", {20, 10}, {INT32_MIN, INT32_MAX}, {0, 0, 20, 10}, {0, 0, 0, 0}, {0, 0}},
        {"wider than the screen at x = -10", {700, 2}, {-10, 0}, {0, 0, 700, 2}, {0, 0, 640, 2}, {10, 0}},
        {"source reaching outside the surface",
         {20, 10},
         {50, 50},
         {-2, -3, 30, 30},
         {52, 53, 20, 10},
         {0, 0}},
        {"empty source", {20, 10}, {50, 50}, {0, 0, 0, 10}, {0, 0, 0, 0}, {0, 0}},
    };
    for (const BlitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Started anew for each case, since expectOnly needs everything outside `shown` to be
        // black.
        DDRenderer2D& renderer = startRenderer();
        const std::unique_ptr<Surface> surface = makeSurface(renderer, c.surfaceSize.x, c.surfaceSize.y);
        ASSERT_NE(surface, nullptr);
        // The result is `drawn` even where clipping leaves nothing to show.
        EXPECT_EQ(surface->draw(c.destination, c.source, 255), Surface::drawn);
        expectOnly(renderer, c.shown, c.sourceTopLeft);
    }
}

// Holds no expected rectangle: the test works out the expectation for each screen pixel itself.
struct KeyedBlitCase {
    Point surfaceSize;
    Point destination;
    Rect source;
};

TEST_F(DDRenderer2DTest, KeyedBlitsMatchAPixelByPixelCopy) {
    // Transparent pixels scattered through the rows, at row ends too, so rows hold several runs
    // and runs of neighbouring rows meet.
    const auto transparent = [](std::int32_t x, std::int32_t y) { return (x * 3 + y) % 5 == 0 || x == 5; };
    // The 640 wide pictures at x = 0 fill whole rows, so the end of one row meets the start of the
    // next; at x = 1 their last column falls off. The 700 wide one at (-30, 477) shows source
    // columns 30 to 669 and three of its four rows.
    const KeyedBlitCase cases[] = {
        {{40, 6}, {10, 10}, {0, 0, 40, 6}},   {{40, 6}, {-7, 3}, {0, 0, 40, 6}},
        {{40, 6}, {620, 476}, {0, 0, 40, 6}}, {{40, 6}, {100, 100}, {3, 1, 31, 4}},
        {{640, 3}, {0, 0}, {0, 0, 640, 3}},   {{640, 3}, {0, 200}, {0, 0, 640, 3}},
        {{640, 3}, {1, 0}, {0, 0, 640, 3}},   {{700, 4}, {-30, 477}, {0, 0, 700, 4}},
    };
    for (const KeyedBlitCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.surfaceSize.x << " at " << c.destination.x << "," << c.destination.y);
        DDRenderer2D& renderer = startRenderer();
        std::vector<std::uint32_t> pixels;
        for (std::int32_t y = 0; y < c.surfaceSize.y; ++y) {
            for (std::int32_t x = 0; x < c.surfaceSize.x; ++x) {
                pixels.push_back(transparent(x, y) ? magenta : sourceColour(x, y));
            }
        }
        const std::vector<std::uint8_t> bytes = bgr(pixels);
        const std::unique_ptr<Surface> surface =
            renderer.createSurface(c.surfaceSize.x, c.surfaceSize.y, bytes.data(), c.surfaceSize.x);
        surface->draw(c.destination, c.source, 255);
        int wrong = 0;
        for (int y = 0; y < Renderer::screenHeight; ++y) {
            for (int x = 0; x < Renderer::screenWidth; ++x) {
                // Maps the screen pixel back to the source. With source (3, 1) drawn at (100,
                // 100), screen pixel (100, 100) maps to (3, 1), where (3 * 3 + 1) % 5 is 0, so it
                // must stay black. Its right neighbour maps to (4, 1), where the remainder is 3,
                // so it must be drawn.
                const std::int32_t sx = c.source.x + x - c.destination.x;
                const std::int32_t sy = c.source.y + y - c.destination.y;
                // The sources in this table lie inside their surfaces, so the source rectangle
                // alone bounds the copy.
                const bool covered = sx >= c.source.x && sy >= c.source.y &&
                                     sx < c.source.x + c.source.width && sy < c.source.y + c.source.height;
                const std::uint32_t expected = covered && !transparent(sx, sy) ? sourceColour(sx, sy) : 0;
                wrong += renderer.backBufferPixel(x, y) == expected ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DDRenderer2DTest, BlitAppliesTheOriginAndTheClipStack) {
    DDRenderer2D& renderer = startRenderer();
    const std::unique_ptr<Surface> surface = makeSurface(renderer, 20, 10);
    renderer.shiftOrigin(100, 40);
    renderer.pushClip({0, 0, 12, 6});
    // The clip is given relative to the origin but reported in screen coordinates.
    EXPECT_EQ(renderer.clipRect(), (Rect{100, 40, 12, 6}));
    // Lands at (97, 42) on the screen. The clip spans x from 100 to 111 and y from 40 to 45, which
    // cuts three source columns on the left and leaves 12 by 4 pixels.
    surface->draw({-3, 2}, {0, 0, 20, 10}, 255);
    expectOnly(renderer, {100, 42, 12, 4}, {3, 0});

    renderer.popClip();
    // One clip was pushed, so this pop finds the stack empty and must leave the whole screen as
    // the clip.
    renderer.popClip();
    EXPECT_EQ(renderer.clipRect(), (Rect{0, 0, 640, 480}));
    // Moved off the screen by the origin: an empty clip, and blits draw nothing.
    renderer.pushClip({600, 0, 100, 100});
    EXPECT_EQ(renderer.clipRect().width, 0);
    // Removes the first blit, which would otherwise still be on the screen for the check below.
    renderer.clear();
    // The origin brings this to (0, 0), where it would be fully visible if the empty clip did not
    // stop it.
    surface->draw({-100, -40}, {0, 0, 20, 10}, 255);
    expectOnly(renderer, {0, 0, 0, 0}, {0, 0});
}

TEST_F(DDRenderer2DTest, MagentaIsTransparentAndItsNeighboursAreDrawn) {
    DDRenderer2D& renderer = startRenderer();
    // A green ground tells a skipped pixel from one drawn in black, which the picture also
    // contains.
    renderer.fillRect({0, 0, 10, 10}, {0, 255, 0});
    // Two of the colours miss the key by one in a single channel, so only an exact match may count
    // as transparent.
    const std::vector<std::uint8_t> bytes =
        bgr({magenta, 0x00FF00FE, 0x00FE00FF, 0x00000000, magenta, 0x00FFFFFF});
    const std::unique_ptr<Surface> surface = renderer.createSurface(3, 2, bytes.data(), 3);
    ASSERT_NE(surface, nullptr);
    surface->draw({1, 1}, {0, 0, 3, 2}, 255);
    EXPECT_EQ(renderer.backBufferPixel(1, 1), green);
    EXPECT_EQ(renderer.backBufferPixel(2, 1), 0x00FF00FEu);
    EXPECT_EQ(renderer.backBufferPixel(3, 1), 0x00FE00FFu);
    EXPECT_EQ(renderer.backBufferPixel(1, 2), 0x00000000u);
    EXPECT_EQ(renderer.backBufferPixel(2, 2), green);
    EXPECT_EQ(renderer.backBufferPixel(3, 2), 0x00FFFFFFu);
    // Reading returns the key colour itself, although drawing skips it. Positions outside the 3 by
    // 2 picture read as black.
    EXPECT_EQ(surface->readPixel(0, 0), (Colour{255, 0, 255}));
    EXPECT_EQ(surface->readPixel(1, 0), (Colour{255, 0, 254}));
    EXPECT_EQ(surface->readPixel(2, 1), (Colour{255, 255, 255}));
    EXPECT_EQ(surface->readPixel(3, 0), (Colour{0, 0, 0}));
    EXPECT_EQ(surface->readPixel(-1, 0), (Colour{0, 0, 0}));
    EXPECT_EQ(surface->readPixel(0, 2), (Colour{0, 0, 0}));
}

// Rows broken into many runs of every length, with key pixels first and last in some rows:
// readPixel answers each pixel from the runs alone, and a blit draws exactly the same.
TEST_F(DDRenderer2DTest, ReadPixelAndBlitAgreeWithThePictureAcrossManyRunsPerRow) {
    DDRenderer2D& renderer = startRenderer();
    renderer.fillRect({0, 0, 40, 10}, {0, 255, 0});
    constexpr std::int32_t width = 29;
    constexpr std::int32_t height = 6;
    // In row 0 the key falls on x = 0 and 1, the next four pixels are opaque, 6 to 8 are key
    // again, and the row also ends on a key pixel at x = 28.
    const auto keyed = [](std::int32_t x, std::int32_t y) { return (x * x + 3 * y) % 7 < 2 || x == y; };
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            pixels.push_back(keyed(x, y) ? magenta : sourceColour(x, y));
        }
    }
    const std::vector<std::uint8_t> bytes = bgr(pixels);
    const std::unique_ptr<Surface> surface = renderer.createSurface(width, height, bytes.data(), width);
    ASSERT_NE(surface, nullptr);
    surface->draw({1, 2}, {0, 0, width, height}, 255);
    int wrongReads = 0;
    int wrongDrawn = 0;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            const Colour expected{static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                                  static_cast<std::uint8_t>(p)};
            wrongReads += surface->readPixel(x, y) == expected ? 0 : 1;
            // The blit went to (1, 2), hence the offset. Key pixels must show the green filled
            // beforehand, which covers the whole blit.
            wrongDrawn += renderer.backBufferPixel(x + 1, y + 2) == (keyed(x, y) ? green : p) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrongReads, 0);
    EXPECT_EQ(wrongDrawn, 0);
}

TEST_F(DDRenderer2DTest, CreateSurfaceRefusesEmptyAndOversizedPicturesAndLogsIt) {
    DDRenderer2D& renderer = startRenderer();
    // Only the difference is checked below, so errors logged earlier do not matter.
    const std::int32_t before = Logger::info().errorCount();
    // Just enough for the 2 by 2 picture at three bytes a pixel.
    const std::vector<std::uint8_t> bytes(3 * 4, 0);
    EXPECT_EQ(renderer.createSurface(0, 2, bytes.data(), 2), nullptr);
    EXPECT_EQ(renderer.createSurface(2, 0, bytes.data(), 2), nullptr);
    EXPECT_EQ(renderer.createSurface(-1, 2, bytes.data(), 2), nullptr);
    // The buffer is far smaller than this picture, so the refusal has to come before any pixel
    // beyond it is read.
    EXPECT_EQ(renderer.createSurface(Renderer::largestSurfaceSide + 1, 1, bytes.data(), INT32_MAX), nullptr);
    EXPECT_NE(renderer.createSurface(2, 2, bytes.data(), 2), nullptr);
    // Four refusals make four errors; the successful 2 by 2 surface must add none.
    EXPECT_EQ(Logger::info().errorCount() - before, 4);
    const std::string line = " File:\".\\src\\2d\\DDRenderer2D\" Line:406   \"CreateSurface failed\"\n";
    const std::string log = readFile("gamelog.log");
    EXPECT_NE(log.find("Error:" + line), std::string::npos) << log;
}

// `filled` is the area that must really take the colour, with right and bottom exclusive.
struct FillCase {
    const char* name;
    Rect rect;
    Rect filled;
};

TEST_F(DDRenderer2DTest, FillRectCutsItsEdgesToTheScreen) {
    // The far edges are cut to 639 and 479, so a fill never reaches the last column or row: from x
    // = 600 there are 39 columns, and from y = 470 nine rows. Starting at (-5, -7), a 10 by 10
    // rectangle keeps 5 by 3 pixels. In the "huge" case the right edge is INT32_MIN + INT32_MAX =
    // -1, left of the screen, so nothing is filled.
    const FillCase cases[] = {
        {"inside, right and bottom exclusive", {10, 20, 5, 3}, {10, 20, 5, 3}},
        {"reaching past the bottom right", {600, 470, 100, 100}, {600, 470, 39, 9}},
        {"exactly the screen", {0, 0, 640, 480}, {0, 0, 639, 479}},
        {"starting above and left", {-5, -7, 10, 10}, {0, 0, 5, 3}},
        {"empty", {10, 10, 0, 5}, {0, 0, 0, 0}},
        {"negative size", {10, 10, -5, 5}, {0, 0, 0, 0}},
        {"entirely left", {-50, 10, 20, 5}, {0, 0, 0, 0}},
        {"huge", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 0, 0}},
        {"huge from the middle", {320, 240, INT32_MAX, INT32_MAX}, {320, 240, 319, 239}},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        DDRenderer2D& renderer = startRenderer();
        // Neither the origin nor the clip rectangle applies to fills.
        renderer.shiftOrigin(3, 3);
        // A one pixel clip would cut nearly every case down if fills obeyed it, and the origin
        // would shift them by three.
        renderer.pushClip({0, 0, 1, 1});
        renderer.fillRect(c.rect, {1, 2, 3});
        int wrong = 0;
        for (int y = 0; y < Renderer::screenHeight; ++y) {
            for (int x = 0; x < Renderer::screenWidth; ++x) {
                const bool inside = x >= c.filled.x && y >= c.filled.y && x < c.filled.x + c.filled.width &&
                                    y < c.filled.y + c.filled.height;
                wrong += renderer.backBufferPixel(x, y) == (inside ? 0x00010203u : 0u) ? 0 : 1;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DDRenderer2DTest, ClearBlackensTheWholeBackBuffer) {
    DDRenderer2D& renderer = startRenderer();
    renderer.fillRect({0, 0, 640, 480}, {9, 9, 9});
    // Fills stop short of the last row and column, so two lines paint these; otherwise clear would
    // not be tested there.
    renderer.drawLine({0, 479, 639, 479}, {9, 9, 9});
    renderer.drawLine({639, 0, 639, 479}, {9, 9, 9});
    renderer.clear();
    EXPECT_EQ(countPixels(renderer, 0), 640 * 480);
}

TEST_F(DDRenderer2DTest, OriginStackRestoresSavedOrigins) {
    DDRenderer2D& renderer = startRenderer();
    // Nothing has been saved yet, so the restore must leave the origin at (0, 0).
    renderer.restoreOrigin();
    EXPECT_EQ(renderer.origin(), (Point{0, 0}));
    renderer.shiftOrigin(10, 5);
    // Shifts add up, and each one saves the origin it replaces: two of (10, 5) give (20, 10), and
    // one restore goes back to (10, 5).
    renderer.shiftOrigin(10, 5);
    EXPECT_EQ(renderer.origin(), (Point{20, 10}));
    renderer.restoreOrigin();
    EXPECT_EQ(renderer.origin(), (Point{10, 5}));
    renderer.restoreOrigin();
    // One restore more than there were shifts.
    renderer.restoreOrigin();
    EXPECT_EQ(renderer.origin(), (Point{0, 0}));
}

TEST_F(DDRenderer2DTest, LinesIncludeBothEndsAndFollowTheOrigin) {
    DDRenderer2D& renderer = startRenderer();
    renderer.shiftOrigin(100, 100);
    renderer.drawLine({0, 0, 10, 0}, {255, 0, 0});
    // Both ends count, so the line from 0 to 10 has 11 pixels.
    EXPECT_EQ(countPixels(renderer, 0x00FF0000), 11);
    EXPECT_EQ(renderer.backBufferPixel(100, 100), 0x00FF0000u);
    EXPECT_EQ(renderer.backBufferPixel(110, 100), 0x00FF0000u);
    renderer.clear();
    // For lines the four numbers are two end points, not a corner and a size. This one runs from
    // (100, 100) down and left to (95, 105), which makes six pixels.
    renderer.drawLine({0, 0, -5, 5}, {0, 0, 255});
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(renderer.backBufferPixel(100 - i, 100 + i), 0x000000FFu) << i;
    }
    EXPECT_EQ(countPixels(renderer, 0x000000FF), 6);
}

TEST_F(DDRenderer2DTest, DrawRectIsAClosedOutline) {
    DDRenderer2D& renderer = startRenderer();
    renderer.drawRect({10, 10, 4, 3}, {255, 255, 255});
    // The far edges lie at x + width and y + height and are drawn, unlike in a fill: width 4 and
    // height 3 give a 5 by 4 outline. That is two rows of five and two rows of two, 14 pixels.
    const char* expected[] = {"#####", "#...#", "#...#", "#####"};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(renderer.backBufferPixel(10 + x, 10 + y), expected[y][x] == '#' ? 0x00FFFFFFu : 0u)
                << x << "," << y;
        }
    }
    EXPECT_EQ(countPixels(renderer, 0x00FFFFFF), 14);
}

TEST_F(DDRenderer2DTest, PenStylesLeaveGapsAndUnknownStylesAreIgnored) {
    DDRenderer2D& renderer = startRenderer();
    const int solid = 200;
    int drawn[5] = {};
    for (int style = 0; style < 5; ++style) {
        // Without this, pixels of the previous style would fill the gaps of the next one.
        renderer.clear();
        renderer.setPenStyle(style);
        renderer.drawLine({0, 0, solid - 1, 0}, {255, 255, 255});
        drawn[style] = countPixels(renderer, 0x00FFFFFF);
    }
    EXPECT_EQ(drawn[0], solid);
    // Only the presence of gaps is checked, not the pattern of each style.
    for (int style = 1; style < 5; ++style) {
        EXPECT_GT(drawn[style], 0) << style;
        EXPECT_LT(drawn[style], solid) << style;
    }
    // The buffer still holds the line of style 4, which must begin with a lit pixel.
    EXPECT_EQ(renderer.backBufferPixel(0, 0), 0x00FFFFFFu);
    // Styles run from 0 to 4, so 5 and -1 must leave the 2 in place.
    renderer.setPenStyle(2);
    renderer.setPenStyle(5);
    renderer.setPenStyle(-1);
    EXPECT_EQ(renderer.penStyle(), 2);
}

TEST_F(DDRenderer2DTest, LinesFromFarOutsideDrawOnlyTheirVisiblePartQuickly) {
    DDRenderer2D& renderer = startRenderer();
    // The ends are 4294967295 apart, more than 32 signed bits hold, and stepping through every
    // pixel would take billions of steps for the 640 that show.
    renderer.drawLine({INT32_MIN, 100, INT32_MAX, 100}, {255, 255, 255});
    EXPECT_EQ(countPixels(renderer, 0x00FFFFFF), 640);
    renderer.clear();
    // This line runs along x = y, so the screen's height limits it to the 480 pixels from (0, 0)
    // to (479, 479).
    renderer.drawLine({-1000, -1000, 2000, 2000}, {255, 255, 255});
    EXPECT_EQ(countPixels(renderer, 0x00FFFFFF), 480);
    EXPECT_EQ(renderer.backBufferPixel(0, 0), 0x00FFFFFFu);
    EXPECT_EQ(renderer.backBufferPixel(479, 479), 0x00FFFFFFu);
    renderer.clear();
    // The first line stays left of the screen for its whole length, the second lies beyond the
    // bottom right corner.
    renderer.drawLine({-10, -10, -10, 2000}, {255, 255, 255});
    renderer.drawLine({700, 700, 900, 900}, {255, 255, 255});
    EXPECT_EQ(countPixels(renderer, 0x00FFFFFF), 0);
}

TEST_F(DDRenderer2DTest, SystemTextIsWhiteInScreenCoordinates) {
    DDRenderer2D& renderer = startRenderer();
    // Text must ignore this shift; the box below is computed from (10, 20) alone.
    renderer.shiftOrigin(200, 200);
    renderer.drawSystemText(10, 20, "Hi 7");
    const int width = 4 * SystemFont::advance;
    int white = 0;
    int outside = 0;
    for (int y = 0; y < Renderer::screenHeight; ++y) {
        for (int x = 0; x < Renderer::screenWidth; ++x) {
            const bool lit = renderer.backBufferPixel(x, y) != 0;
            const bool inBox = x >= 10 && x < 10 + width && y >= 20 && y < 20 + SystemFont::height;
            white += lit && renderer.backBufferPixel(x, y) == 0x00FFFFFF ? 1 : 0;
            outside += lit && !inBox ? 1 : 0;
        }
    }
    // A loose lower limit proves that glyphs were drawn without fixing their shapes.
    EXPECT_GT(white, 20);
    EXPECT_EQ(outside, 0);
    // The space leaves its cell untouched.
    for (int y = 20; y < 28; ++y) {
        // The space is the third of the four characters, so its cell starts two advances after x =
        // 10.
        for (int x = 10 + 2 * SystemFont::advance; x < 10 + 3 * SystemFont::advance; ++x) {
            EXPECT_EQ(renderer.backBufferPixel(x, y), 0u);
        }
    }
    // Runs off the left and bottom edges and ends in a control character. No expectation follows:
    // the call only has to return.
    renderer.drawSystemText(-3, 476, "clipped\x01");
}

TEST_F(DDRenderer2DTest, PresentHandsTheBackBufferToTheDisplay) {
    DDRenderer2D& renderer = startRenderer();
    renderer.fillRect({5, 6, 2, 2}, {10, 20, 30});
    renderer.present();
    EXPECT_EQ(display().presentCount(), 1);
    // The channels 10, 20 and 30 are 0x0A, 0x14 and 0x1E. The fill covers columns 5 and 6, so
    // column 7 stays black.
    EXPECT_EQ(display().pixel(5, 6), 0x000A141Eu);
    EXPECT_EQ(display().pixel(7, 6), 0u);
    EXPECT_TRUE(renderer.reservedQuery(1, 2, 3));
}

TEST_F(DDRenderer2DTest, BrightnessActsOnlyInFullScreen) {
    DDRenderer2D& renderer = startRenderer();
    ASSERT_TRUE(renderer.isWindowed());
    // In a window the request must not reach the display, which stays at 255.
    renderer.setBrightness(127);
    EXPECT_EQ(display().brightness(), 255);
    renderer.toggleWindowed();
    ASSERT_FALSE(renderer.isWindowed());
    EXPECT_TRUE(display().isFullScreen());
    renderer.setBrightness(127);
    EXPECT_EQ(display().brightness(), 127);
    renderer.fillRect({0, 0, 2, 1}, {255, 100, 0});
    renderer.present();
    // The frame as shown is about half as bright.
    const std::string bmp = display().bmpBytes();
    // A BMP has 54 bytes of headers and stores its rows from the bottom up, so 479 rows come
    // before the top one. A row of 640 * 3 = 1920 bytes needs no padding.
    const std::size_t topRow = 54 + std::size_t{479} * 640 * 3;
    // Bytes are stored blue, green, red, so red is at offset 2. Green 100 becomes 100 * 127 / 255
    // = 49.8, cut to 49.
    EXPECT_EQ(static_cast<unsigned char>(bmp[topRow + 2]), 127);
    EXPECT_EQ(static_cast<unsigned char>(bmp[topRow + 1]), 49);
    // Values above the range are held at 255.
    renderer.setBrightness(300);
    EXPECT_EQ(display().brightness(), 255);
    renderer.toggleWindowed();
    EXPECT_EQ(display().brightness(), 255);
    renderer.setBrightness(0);
    EXPECT_EQ(display().brightness(), 255);
}

TEST_F(DDRenderer2DTest, SettingsFileRoundTrip) {
    writeFile("DDRenderer2D.xml", "<DDRenderer2D windowed=\"FALSE\"/>");
    {
        DDRenderer2D& renderer = startRenderer();
        EXPECT_FALSE(renderer.isWindowed());
        EXPECT_TRUE(display().isFullScreen());
        renderer.toggleWindowed();
        EXPECT_TRUE(renderer.isWindowed());
        EXPECT_FALSE(display().isFullScreen());
        // The setting is saved as an opening tag that is never closed. The renderers started below
        // must be able to read that form back.
        EXPECT_EQ(readFile("DDRenderer2D.xml"), "<DDRenderer2D windowed=\"TRUE\">\n");
        renderer.toggleWindowed();
        EXPECT_EQ(readFile("DDRenderer2D.xml"), "<DDRenderer2D windowed=\"FALSE\">\n");
    }
    DDRenderer2D& reread = startRenderer();
    EXPECT_FALSE(reread.isWindowed());
    reread.toggleWindowed();
    DDRenderer2D& third = startRenderer();
    EXPECT_TRUE(third.isWindowed());
}

TEST_F(DDRenderer2DTest, WithoutASettingsFileTheRendererStartsWindowedAndCreatesNone) {
    DDRenderer2D& renderer = startRenderer();
    EXPECT_TRUE(renderer.isWindowed());
    // The switch works, but with no file present it must not create one, unlike the round trip
    // above, where the existing file is rewritten.
    renderer.toggleWindowed();
    EXPECT_FALSE(renderer.isWindowed());
    EXPECT_FALSE(std::filesystem::exists("DDRenderer2D.xml"));
}

TEST_F(DDRenderer2DTest, SettingsFileWithOtherElementsAndBadValues) {
    // The attribute sits on an element of another name, so it is ignored and the renderer starts
    // windowed.
    writeFile("DDRenderer2D.xml", "<Other windowed=\"FALSE\"/>");
    EXPECT_TRUE(startRenderer().isWindowed());
    // A value that is not understood counts as not windowed, unlike a missing setting.
    writeFile("DDRenderer2D.xml", "<DDRenderer2D windowed=\"maybe\"/>");
    EXPECT_FALSE(startRenderer().isWindowed());
    // The tag is cut off before its closing bracket, yet the attribute already read still applies.
    writeFile("DDRenderer2D.xml", "<DDRenderer2D windowed=\"FALSE\"");
    EXPECT_FALSE(startRenderer().isWindowed());
}

TEST(RendererTest, ScreensFadeInOverThreeSeconds) {
    // Brightness is 255 * seconds / 3 without the fraction: 1.5 gives 127.5, so 127, and 2.99
    // gives 254.15, so 254. From three seconds on it stays at 255.
    const struct {
        float shown;
        std::int32_t brightness;
    } cases[] = {{0.0f, 0}, {1.0f, 85}, {1.5f, 127}, {2.99f, 254}, {3.0f, 255}, {4.0f, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(Renderer::fadeInBrightness(c.shown), c.brightness) << c.shown;
    }
}
