/*
 * Cuts surfaces out of small generated BMP files with Image and compares them, pixel by pixel,
 * with the picture they came from. An Image first gets its file name and its rectangles; load()
 * then makes the surfaces, and a frame's index stays the order in which its rectangle was added,
 * even where frames share a surface or have none. SetUp() starts the renderer, which must be
 * running for surfaces to exist and takes them along when it ends. Further tests cover refused
 * files, extreme rectangles, reloading and a change of display mode.
 */
#include "media/Image.h"
#include "2d/RenderFolderTest.h"
#include "media/Bitmap.h"
#include "support/BmpFixture.h"
#include <algorithm>
#include <filesystem>
#include <vector>

namespace {
// Splits a picture value 0x00RRGGBB into its parts; each cast keeps the low eight bits, so
// 0x00FF00FE gives 255, 0, 254.
Colour colourOf(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

// Every pixel of the surface equals the picture's pixel at offset + (x, y).
void expectCut(const Surface& surface, const BmpSpec& picture, std::int32_t left, std::int32_t top) {
    // Mismatches are summed up so that a wrong surface gives one failure rather than one for each
    // pixel. The surface must lie wholly inside the picture, since the index below is not checked
    // against its edges.
    int wrong = 0;
    for (std::int32_t y = 0; y < surface.height(); ++y) {
        for (std::int32_t x = 0; x < surface.width(); ++x) {
            const std::uint32_t p =
                picture.pixels[static_cast<std::size_t>((top + y) * picture.width + left + x)];
            wrong += surface.readPixel(x, y) == colourOf(p) ? 0 : 1;
        }
    }
    EXPECT_EQ(wrong, 0);
}
} // namespace

class ImageTest : public RenderFolderTest {
protected:
    void SetUp() override {
        // The base class has to prepare the test's folder before the renderer starts.
        RenderFolderTest::SetUp();
        startRenderer();
    }
};

TEST_F(ImageTest, EqualRectanglesShareOneSurface) {
    const BmpSpec picture = gradient(8, 6);
    writeFile("pic.bmp", makeBmp(picture));
    Image image;
    image.setFileName("pic.bmp");
    image.addRect({0, 0, 4, 3});
    image.addRect({4, 3, 4, 3});
    image.addRect({0, 0, 4, 3});
    EXPECT_EQ(image.frameCount(), 3u);
    EXPECT_EQ(image.rectCount(), 2u);
    // Adding rectangles makes no surfaces, so before load() a valid index gives null, just as an
    // index past the end does afterwards.
    EXPECT_EQ(image.frameSurface(0), nullptr);
    image.load();
    EXPECT_EQ(image.surfaceCount(), 2u);
    ASSERT_NE(image.frameSurface(0), nullptr);
    // Frames 0 and 2 name the same rectangle: three frames, two rectangles, two surfaces.
    EXPECT_EQ(image.frameSurface(0), image.frameSurface(2));
    EXPECT_NE(image.frameSurface(0), image.frameSurface(1));
    EXPECT_EQ(image.frameSurface(3), nullptr);
    expectCut(*image.frameSurface(0), picture, 0, 0);
    expectCut(*image.frameSurface(1), picture, 4, 3);
}

TEST_F(ImageTest, RectanglesShowingTheSamePixelsShareOneSurface) {
    // Three 5 x 3 tiles side by side: the second a copy of the first, the third the same but for
    // one pixel next to the key. Below the copy, its top two rows again, at the picture's edge.
    BmpSpec picture = gradient(15, 5);
    const auto at = [&picture](std::int32_t x, std::int32_t y) -> std::uint32_t& {
        return picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
    };
    // Set before the tiles are copied, so that each of them contains a pixel of the transparent
    // colour.
    at(2, 1) = 0x00FF00FF;
    for (std::int32_t y = 0; y < 3; ++y) {
        for (std::int32_t x = 0; x < 5; ++x) {
            at(5 + x, y) = at(x, y);
            at(10 + x, y) = at(x, y);
            if (y < 2) {
                at(5 + x, 3 + y) = at(x, y);
            }
        }
    }
    // Changed after the copying, so only the third tile differs, and by just 1 in blue. Taking it
    // for the key colour would wrongly merge it with the first tile.
    at(12, 1) = 0x00FF00FE;
    writeFile("pic.bmp", makeBmp(picture));
    Image image;
    image.setFileName("pic.bmp");
    // The fourth rectangle covers rows 3 to 5 of a picture that ends at row 4: its first two rows
    // match the first tile and its last row lies outside. The fifth shows the same two rows but is
    // only 2 high.
    const Rect rects[] = {{0, 0, 5, 3}, {5, 0, 5, 3}, {10, 0, 5, 3}, {5, 3, 5, 3}, {5, 0, 5, 2}};
    for (const Rect& rect : rects) {
        image.addRect(rect);
    }
    image.load();
    ASSERT_NE(image.frameSurface(0), nullptr);
    EXPECT_EQ(image.frameSurface(1), image.frameSurface(0));
    // One pixel makes another picture, so does a part cut off by the picture's edge, or another
    // size.
    EXPECT_NE(image.frameSurface(2), image.frameSurface(0));
    EXPECT_NE(image.frameSurface(3), image.frameSurface(0));
    EXPECT_NE(image.frameSurface(4), image.frameSurface(0));
    EXPECT_EQ(image.surfaceCount(), 4u);
    // Frame 3 is left out because expectCut() would read past the picture's last row; it is
    // checked by hand below.
    for (const std::size_t i : {0u, 1u, 2u, 4u}) {
        SCOPED_TRACE(i);
        ASSERT_NE(image.frameSurface(i), nullptr);
        expectCut(*image.frameSurface(i), picture, rects[i].x, rects[i].y);
    }
    const Surface* cutOff = image.frameSurface(3);
    ASSERT_NE(cutOff, nullptr);
    for (std::int32_t x = 0; x < 5; ++x) {
        EXPECT_EQ(cutOff->readPixel(x, 1), colourOf(at(x, 1))) << x;
        // The row beyond the picture is filled with the key colour, so it stays transparent when
        // drawn.
        EXPECT_EQ(cutOff->readPixel(x, 2), (Colour{255, 0, 255})) << x;
    }
}

TEST_F(ImageTest, DepthsAndRowOrdersGiveTheSameSurfaces) {
    // Width 5: 24-bit rows of 15 bytes are padded to 16.
    const BmpSpec picture = gradient(5, 4);
    // All variants hold the same pixels and differ only in how the file stores them, so each is
    // compared with the one original picture.
    BmpSpec deep = picture;
    deep.bitsPerPixel = 32;
    BmpSpec topDown = picture;
    topDown.topDown = true;
    BmpSpec deepTopDown = deep;
    deepTopDown.topDown = true;
    const BmpSpec variants[] = {picture, deep, topDown, deepTopDown};
    for (const BmpSpec& variant : variants) {
        SCOPED_TRACE(variant.bitsPerPixel);
        SCOPED_TRACE(variant.topDown);
        writeFile("pic.bmp", makeBmp(variant));
        Image image;
        image.setFileName("pic.bmp");
        image.addRect({0, 0, 5, 4});
        // A cut away from the edges shows a wrong row order or missed padding, which would shift
        // its rows.
        image.addRect({1, 1, 3, 2});
        image.load();
        ASSERT_NE(image.frameSurface(0), nullptr);
        ASSERT_NE(image.frameSurface(1), nullptr);
        expectCut(*image.frameSurface(0), picture, 0, 0);
        expectCut(*image.frameSurface(1), picture, 1, 1);
    }
}

TEST_F(ImageTest, PicturesThatGiveNoSurfaces) {
    BmpSpec eightBit = gradient(4, 4);
    std::string palette = makeBmp(eightBit);
    // Byte 28 of a BMP file is the low byte of its bits-per-pixel field, so the file now claims 8
    // bits while the rest stays as it was.
    palette[28] = 8;
    writeFile("palette.bmp", palette);
    writeFile("capital.BMP", makeBmp(gradient(4, 4)));
    // These two files hold valid BMP data, so it is their names alone that keep them from loading:
    // ".bmp" is matched in lower case.
    writeFile("picture.png", makeBmp(gradient(4, 4)));
    for (const char* name : {"palette.bmp", "capital.BMP", "picture.png", "missing.bmp"}) {
        SCOPED_TRACE(name);
        Image image;
        image.setFileName(name);
        image.addRect({0, 0, 4, 4});
        image.load();
        EXPECT_EQ(image.surfaceCount(), 0u);
        EXPECT_EQ(image.frameSurface(0), nullptr);
    }
    // ".bmp" anywhere in the name is enough.
    writeFile("odd.bmp.data", makeBmp(gradient(4, 4)));
    Image image;
    image.setFileName("odd.bmp.data");
    image.addRect({0, 0, 4, 4});
    image.load();
    EXPECT_NE(image.frameSurface(0), nullptr);
}

// Fonts leave every undefined glyph empty: that is data as intended, not a failure to log.
TEST_F(ImageTest, EmptyRectanglesKeepTheirPlaceAsNoneWithoutAnError) {
    const BmpSpec picture = gradient(6, 6);
    writeFile("pic.bmp", makeBmp(picture));
    // The count covers the logger's whole life, so only its growth during the test is compared.
    const std::int32_t before = Logger::info().errorCount();
    Image image;
    image.setFileName("pic.bmp");
    image.addRect({0, 0, 0, 6});
    image.addRect({2, 2, 2, 2});
    image.addRect({1, 1, 3, 0});
    image.load();
    EXPECT_EQ(image.surfaceCount(), 1u);
    // Empty rectangles get no surface but keep their index, so frame 1 is still the second
    // rectangle added.
    EXPECT_EQ(image.frameSurface(0), nullptr);
    ASSERT_NE(image.frameSurface(1), nullptr);
    EXPECT_EQ(image.frameSurface(2), nullptr);
    expectCut(*image.frameSurface(1), picture, 2, 2);
    EXPECT_EQ(Logger::info().errorCount() - before, 0);
}

TEST_F(ImageTest, RectanglesReachingOutsideThePictureAreTransparentThere) {
    const BmpSpec picture = gradient(4, 4);
    writeFile("pic.bmp", makeBmp(picture));
    Image image;
    image.setFileName("pic.bmp");
    // Covers columns 2 to 5 and rows -1 to 1 of the 4 x 4 picture, so only its left two columns in
    // its lower two rows show anything.
    image.addRect({2, -1, 4, 3});
    image.addRect({100, 100, 5, 5});
    // Position plus size exceeds 32 bits here, so the edges cannot be computed in std::int32_t.
    image.addRect({INT32_MAX, INT32_MAX, 2, 2});
    image.addRect({0, 0, INT32_MAX, INT32_MAX});
    image.load();
    const Surface* partial = image.frameSurface(0);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->width(), 4);
    EXPECT_EQ(partial->height(), 3);
    const Colour key{255, 0, 255};
    EXPECT_EQ(partial->readPixel(0, 0), key);
    EXPECT_EQ(partial->readPixel(0, 1), colourOf(picture.pixels[2]));
    // Surface pixel (1, 2) is picture pixel (3, 1), at index 1 * 4 + 3 = 7.
    EXPECT_EQ(partial->readPixel(1, 2), colourOf(picture.pixels[7]));
    EXPECT_EQ(partial->readPixel(2, 1), key);
    // Rectangles wholly outside the picture have nothing to show.
    EXPECT_EQ(image.frameSurface(1), nullptr);
    EXPECT_EQ(image.frameSurface(2), nullptr);
    // This one does cover the picture, but with sides of INT32_MAX it gets no surface either.
    EXPECT_EQ(image.frameSurface(3), nullptr);

    // The transparent part is not drawn.
    DDRenderer2D& renderer = static_cast<DDRenderer2D&>(Renderer::instance());
    image.frameSurface(0)->draw({0, 0}, {0, 0, 4, 3}, 255);
    EXPECT_EQ(renderer.backBufferPixel(0, 0), 0u);
    EXPECT_EQ(renderer.backBufferPixel(0, 1), picture.pixels[2]);
}

// A few bytes of animation can name the largest rectangles many times over: only what lies
// inside the picture is kept, and each surface still has the rectangle's size for drawing.
TEST_F(ImageTest, RectanglesFarLargerThanThePictureKeepOnlyThePicturesPart) {
    const BmpSpec picture = gradient(4, 4);
    writeFile("pic.bmp", makeBmp(picture));
    Image image;
    image.setFileName("pic.bmp");
    for (std::int32_t i = 0; i < 200; ++i) {
        // Each rectangle starts at a different offset, so none can share a surface and all 200
        // have to exist at once.
        image.addRect({-i, -i, Renderer::largestSurfaceSide, Renderer::largestSurfaceSide});
    }
    image.load();
    ASSERT_EQ(image.surfaceCount(), 200u);
    const Surface& last = *image.frameSurface(199);
    EXPECT_EQ(last.width(), Renderer::largestSurfaceSide);
    // The rectangle starts at -199, so picture pixel (0, 0) lies at 199 and the last one, (3, 3)
    // at index 15, at 202.
    EXPECT_EQ(last.readPixel(199, 199), colourOf(picture.pixels[0]));
    EXPECT_EQ(last.readPixel(202, 202), colourOf(picture.pixels[15]));
    EXPECT_EQ(last.readPixel(4000, 4000), (Colour{255, 0, 255}));
}

TEST_F(ImageTest, OnlyRegularFilesOfASaneSizeAreRead) {
    writeFile("huge.bmp", makeBmp(gradient(4, 4)));
    // The file still begins with a valid picture and is merely extended past the limit, so its
    // size is the only ground for refusing it.
    std::filesystem::resize_file("huge.bmp", Bitmap::largestFileBytes + 1);
    // A device never reaches an end when read, so it has to be refused before reading starts. The
    // link gives it a name that would otherwise be accepted.
    std::filesystem::create_symlink("/dev/zero", "device.bmp");
    for (const char* name : {"huge.bmp", "device.bmp"}) {
        Image image;
        image.setFileName(name);
        image.addRect({0, 0, 4, 4});
        image.load();
        EXPECT_EQ(image.surfaceCount(), 0u) << name;
        EXPECT_NE(log().find(std::string("Error:Cant open file ") + name), std::string::npos) << name;
    }
}

TEST_F(ImageTest, ReloadMakesNewSurfacesWithTheSamePixels) {
    const BmpSpec picture = gradient(6, 5);
    writeFile("pic.bmp", makeBmp(picture));
    Image image;
    image.setFileName("pic.bmp");
    image.addRect({1, 1, 3, 3});
    image.addRect({0, 0, 6, 5});
    image.load();
    ASSERT_NE(image.frameSurface(1), nullptr);
    image.reload();
    EXPECT_EQ(image.frameCount(), 2u);
    EXPECT_EQ(image.surfaceCount(), 2u);
    ASSERT_NE(image.frameSurface(0), nullptr);
    expectCut(*image.frameSurface(0), picture, 1, 1);
    expectCut(*image.frameSurface(1), picture, 0, 0);
    // Releasing drops the surfaces but not the rectangles, which is what lets reload() make them
    // anew.
    image.releaseSurfaces();
    EXPECT_EQ(image.surfaceCount(), 0u);
    EXPECT_EQ(image.frameCount(), 2u);
}

// The software back buffer loses nothing when the display mode changes: the switch keeps every
// surface (it reads no picture again, so one deleted meanwhile does not matter) and saves the
// new mode.
TEST_F(ImageTest, ToggleKeepsEverySurfaceAndSavesTheMode) {
    writeFile("DDRenderer2D.xml", "<DDRenderer2D windowed=\"TRUE\"/>");
    // Started again after the settings file is written, so that the renderer begins in a window
    // and the first toggle leads to full screen.
    DDRenderer2D& renderer = startRenderer();
    const BmpSpec picture = gradient(4, 4);
    writeFile("pic.bmp", makeBmp(picture));
    Image first;
    Image second;
    for (Image* image : {&first, &second}) {
        image->setFileName("pic.bmp");
        image->addRect({0, 0, 4, 4});
        image->addRect({1, 1, 2, 2});
        image->load();
    }
    const std::vector<const Surface*> before = {first.frameSurface(0), first.frameSurface(1),
                                                second.frameSurface(0), second.frameSurface(1)};
    // Without this check, null pointers that stay null would pass the comparisons below.
    ASSERT_EQ(std::count(before.begin(), before.end(), nullptr), 0);
    // From here on a surface could not be made again from the file, so any attempt to reload would
    // show.
    std::filesystem::remove("pic.bmp");
    for (const bool windowed : {false, true}) {
        SCOPED_TRACE(windowed ? "back in a window" : "in full screen");
        renderer.toggleWindowed();
        EXPECT_EQ(renderer.isWindowed(), windowed);
        EXPECT_EQ(display().isFullScreen(), !windowed);
        EXPECT_EQ(readFile("DDRenderer2D.xml"),
                  windowed ? "<DDRenderer2D windowed=\"TRUE\">\n" : "<DDRenderer2D windowed=\"FALSE\">\n");
        const std::vector<const Surface*> after = {first.frameSurface(0), first.frameSurface(1),
                                                   second.frameSurface(0), second.frameSurface(1)};
        // Compares addresses: the same surfaces must survive, not equal ones made anew.
        ASSERT_EQ(after, before);
        expectCut(*second.frameSurface(1), picture, 1, 1);
        renderer.clear();
        first.frameSurface(0)->draw({10, 10}, {0, 0, 4, 4}, 255);
        // Drawn at (10, 10), screen pixel (11, 12) shows picture pixel (1, 2), at index 2 * 4 + 1
        // = 9.
        EXPECT_EQ(renderer.backBufferPixel(11, 12), picture.pixels[9]);
    }
}

TEST_F(ImageTest, ImagesOutlivingTheirRendererLoseTheirSurfaces) {
    writeFile("pic.bmp", makeBmp(gradient(4, 4)));
    Image image;
    image.setFileName("pic.bmp");
    image.addRect({0, 0, 4, 4});
    image.load();
    ASSERT_EQ(image.surfaceCount(), 1u);
    // Ends the renderer while the image is still alive; the image must then hold no surfaces that
    // belonged to it.
    endServices();
    EXPECT_EQ(image.surfaceCount(), 0u);
}

TEST_F(ImageTest, AnUnnamedImageLoadsNothingAndLogsNothing) {
    const std::int32_t before = Logger::info().errorCount();
    Image image;
    image.addRect({0, 0, 4, 4});
    // Without a file name, load() and reload() have nothing to open, which is not counted as an
    // error.
    image.load();
    image.reload();
    EXPECT_EQ(image.surfaceCount(), 0u);
    EXPECT_EQ(Logger::info().errorCount() - before, 0);
}
