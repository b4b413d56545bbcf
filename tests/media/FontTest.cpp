/*
 * Draws text through FontHandle with small fonts written on the spot, and checks measured widths,
 * returned counts and the pixels that reach the screen. SetUp() writes a picture whose glyphs are
 * plain blocks of colour and a font file that cuts them out, so one pixel tells which glyph was
 * drawn and where. Tests of unusual data write a further font file before they create the handle,
 * since creating it is what loads the font. The last tests cover how handles of one name share a
 * resource and when it is read again.
 */
#include "2d/Surface.h"
#include "media/FontData.h"
#include "media/FontHandle.h"
#include "support/MediaFixture.h"
#include <memory>
#include <string>

namespace {

const Colour red{200, 0, 0};
const Colour green{0, 200, 0};
const Colour blue{0, 0, 200};
const Colour white{250, 250, 250};

// The glyph picture: "A" red at 0 (10 wide), "B" green at 10 (12 wide), byte 0xE9 blue at 30
// (4 wide), byte 0xFF white at 40 (3 wide); the rest magenta. 8 pixels high.
Colour glyphPixel(std::int32_t x, std::int32_t) {
    // Ranges are half-open: column 9 is still red and column 10 is green. The gaps at 22 to 29, 34
    // to 39 and from 43 on stay magenta, so a glyph cut too wide would take in columns of the gap.
    if (x < 10) {
        return red;
    }
    if (x < 22) {
        return green;
    }
    if (x >= 30 && x < 34) {
        return blue;
    }
    if (x >= 40 && x < 43) {
        return white;
    }
    return magenta;
}

// In a Symbol, p is the corner in the picture, w the width and i the spacing after the glyph. The
// last two defined symbols have no i, which counts as 0. The space has spacing but no width, and
// "C" sits inside an unknown element; both are there for tests of their own.
const char* const fontText = "<FontData font.height=\"8\" font.image=\"glyphs.bmp\">\n"
                             "  <Symbol c=\"A\" p=\"0 0\" w=\"10\" i=\"2\"/>\n"
                             "  <Symbol c=\"B\" p=\"10 0\" w=\"12\" i=\"0\"/>\n"
                             "  <Symbol c=\" \" p=\"22 0\" w=\"0\" i=\"5\"/>\n"
                             "  <Symbol c=\"\xE9\" p=\"30 0\" w=\"4\"/>\n"
                             "  <Symbol c=\"\xFF\" p=\"40 0\" w=\"3\"/>\n"
                             "  <Unknown> <Symbol c=\"C\" p=\"0 0\" w=\"10\"/></Unknown>\n"
                             "</FontData>\n";

class FontTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        writeBitmap("glyphs.bmp", 48, 8, glyphPixel);
        writeFile("comic.fnt", fontText);
    }

    // True when (x, y) is the top-left corner of something drawn in the colour: the pixel has
    // it and the pixels left of and above it are untouched.
    bool drawnCornerAt(std::int32_t x, std::int32_t y, Colour colour) const {
        // Looks one pixel left and up, so it suits neither a glyph at column or row 0 nor one that
        // touches its left neighbour; such tests compare single pixels instead.
        return pixel(x, y) == colour && pixel(x - 1, y) == black && pixel(x, y - 1) == black;
    }
};

TEST_F(FontTest, MeasuresGlyphWidthsWithoutSpacing) {
    FontHandle font("comic");
    EXPECT_EQ(font.height(), 8);
    // 10 + 12 = 22: the spacing of 2 after "A" moves the next glyph when drawing but is no part of
    // the measured width.
    EXPECT_EQ(font.measure("AB"), 22);
    EXPECT_EQ(font.measure("A B"), 22);
    EXPECT_EQ(font.measure("AAAA"), 40);
    EXPECT_EQ(font.measure("\xE9\xE9"), 8);
    EXPECT_EQ(font.measure("xyz"), 0);
    EXPECT_EQ(font.measure("C"), 0) << "a symbol inside an unknown element is skipped";
    EXPECT_EQ(font.measure(""), 0);
}

TEST_F(FontTest, DrawsEachGlyphAfterThePreviousWidthAndSpacing) {
    FontHandle font("comic");
    EXPECT_EQ(font.drawText(100, 100, "AB"), 2);
    EXPECT_TRUE(drawnCornerAt(100, 100, red));
    EXPECT_EQ(pixel(109, 107), red);
    EXPECT_EQ(pixel(110, 100), black);
    EXPECT_EQ(pixel(111, 100), black);
    EXPECT_EQ(pixel(112, 100), green) << "10 wide plus spacing 2";
    EXPECT_EQ(pixel(123, 107), green);
    EXPECT_EQ(pixel(124, 100), black);
    EXPECT_EQ(pixel(100, 108), black) << "glyphs are the font height";
}

TEST_F(FontTest, ZeroWidthGlyphNeitherDrawsNorMoves) {
    FontHandle font("comic");
    // "B" lands at 10 + 2 = 12. Had the spacing of 5 after the zero-width space been applied, it
    // would start at 17. The space still counts in the returned 3.
    EXPECT_EQ(font.drawText(0, 0, "A B"), 3);
    EXPECT_EQ(pixel(12, 0), green);
    EXPECT_EQ(pixel(11, 0), black);
}

TEST_F(FontTest, UndefinedCharactersDrawNothing) {
    FontHandle font("comic");
    // The result is the number of characters in the text, not of glyphs drawn.
    EXPECT_EQ(font.drawText(50, 50, "xyz?"), 4);
    EXPECT_TRUE(screenIsBlack());
    font.drawText(50, 50, "xAy");
    // The undefined "x" takes no room, so "A" starts at the given position itself.
    EXPECT_TRUE(drawnCornerAt(50, 50, red));
}

TEST_F(FontTest, BytesAbove127SelectTheirOwnGlyphs) {
    FontHandle font("comic");
    // Where char is signed these bytes are negative, so they must be taken as unsigned to select
    // glyphs 233 and 255. The first covers columns 10 to 13 and has no spacing, so the second
    // starts at 14.
    font.drawText(10, 10, "\xE9\xFF");
    EXPECT_TRUE(drawnCornerAt(10, 10, blue));
    EXPECT_EQ(pixel(13, 10), blue);
    EXPECT_EQ(pixel(14, 10), white);
    EXPECT_EQ(pixel(17, 10), black);
    const FontData& data = *font.resource();
    ASSERT_NE(data.glyphSurface(255), nullptr);
    EXPECT_EQ(data.glyphSurface(255)->height(), 8);
    EXPECT_EQ(data.glyph(255).height, 8);
}

TEST_F(FontTest, AlignsTextInARectangle) {
    struct Case {
        std::int32_t flags;
        Rect rect;
        std::int32_t x;
        std::int32_t y;
    };
    // The text "AAAA" measures 40; the font is 8 high.
    const Case cases[] = {
        {0, {100, 100, 100, 20}, 100, 100},
        {4, {100, 100, 100, 20}, 100, 100},
        {1, {100, 100, 100, 20}, 160, 100},
        {2, {100, 100, 100, 20}, 130, 100},
        {3, {100, 100, 100, 20}, 190, 100},
        {8, {100, 100, 100, 20}, 100, 112},
        {16, {100, 100, 100, 20}, 100, 106},
        {24, {100, 100, 100, 20}, 100, 118},
        {17, {100, 100, 100, 20}, 160, 106},
        {18, {100, 100, 100, 20}, 130, 106},
        // Odd leftovers: the halves are truncated.
        {18, {100, 100, 101, 21}, 130, 106},
        // A text wider than its rectangle moves left, and the half truncates toward zero.
        {2, {100, 100, 25, 20}, 93, 100},
        {1, {100, 100, 25, 20}, 85, 100},
        {16, {100, 100, 100, 3}, 100, 98},
        {0x7FFFFFE0, {100, 100, 100, 20}, 100, 100},
    };
    FontHandle font("comic");
    for (const Case& c : cases) {
        // Without clearing, a text left by the previous case could pass for this one or spoil the
        // black pixels beside the corner.
        renderer_->clear();
        EXPECT_EQ(font.drawText(c.rect, "AAAA", c.flags), 4);
        EXPECT_TRUE(drawnCornerAt(c.x, c.y, red)) << "flags " << c.flags << " rect width " << c.rect.width;
    }
}

TEST_F(FontTest, TextIsPlacedRelativeToTheDrawingOrigin) {
    FontHandle font("comic");
    Renderer::instance().shiftOrigin(30, 40);
    font.drawText(Rect{10, 10, 100, 20}, "A", 17);
    font.drawText(5, 5, "B");
    Renderer::instance().restoreOrigin();
    // Expected corners are in screen coordinates. Flags 17 add 100 - 10 = 90 across and (20 - 8) /
    // 2 = 6 down, on top of the rectangle's corner and the shifted origin.
    EXPECT_TRUE(drawnCornerAt(30 + 10 + 90, 40 + 10 + 6, red));
    EXPECT_TRUE(drawnCornerAt(35, 45, green));
}

TEST_F(FontTest, HugeValuesInTheFileDoNotOverflow) {
    writeFile("wide.fnt", "<FontData font.height=\"8\" font.image=\"glyphs.bmp\">\n"
                          "<Symbol c=\"A\" p=\"0 0\" w=\"10\" i=\"2147483647\"/>"
                          "<Symbol c=\"B\" p=\"10 0\" w=\"2147483647\" i=\"-2147483648\"/>"
                          "<Symbol c=\"D\" p=\"0 0\" w=\"-2147483648\"/></FontData>");
    FontHandle font("wide");
    // Sums stop at the limits of 32 bits instead of wrapping: four widths of 2147483647 stay at
    // that value, and four of the lowest stay at the lowest. One of each still adds up exactly, to
    // -1.
    EXPECT_EQ(font.measure("BBBB"), 2147483647);
    EXPECT_EQ(font.measure("DDDD"), -2147483647 - 1);
    EXPECT_EQ(font.measure("BD"), -1);

    const std::string longText(1000, 'A');
    // Flags 27 are 1 + 2 + 8 + 16, so every alignment shift is applied to a rectangle already at
    // the limits. The thousand glyphs then keep adding the largest spacing to the position.
    EXPECT_EQ(font.drawText(Rect{2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647}, longText, 27),
              1000);
    EXPECT_EQ(font.drawText(2147483647, 2147483647, longText), 1000);
    EXPECT_EQ(font.drawText(-2147483647 - 1, -2147483647 - 1, longText), 1000);
    EXPECT_TRUE(screenIsBlack());

    font.drawText(0, 0, "AA");
    EXPECT_EQ(pixel(0, 0), red);
    EXPECT_EQ(pixel(12, 0), black) << "the second glyph is pushed far off the screen";
}

TEST_F(FontTest, LaterSymbolReplacesTheEarlierAndHeightAppliesToAll) {
    writeFile("redefined.fnt",
              "<FontData font.image=\"glyphs.bmp\">\n"
              "<Symbol c=\"A\" p=\"0 0\" w=\"10\" i=\"7\"/><Symbol c=\"A\" p=\"10 0\" w=\"5\"/>"
              "<Symbol p=\"30 0\" w=\"2\"/></FontData>");
    FontHandle font("redefined");
    const FontData& data = *font.resource();
    // The later symbol replaces the whole entry, not just the attributes it names: the spacing of
    // 7 is gone as well. Without font.height the height is 0, which leaves the width measurable
    // but nothing to draw.
    EXPECT_EQ(data.glyph('A'), (Rect{10, 0, 5, 0}));
    EXPECT_EQ(data.spacing('A'), 0);
    EXPECT_EQ(data.glyph(0), (Rect{30, 0, 2, 0})) << "a symbol without c defines glyph 0";
    EXPECT_EQ(font.measure("A"), 5);
    EXPECT_EQ(data.glyphSurface('A'), nullptr) << "height 0: no surface";
    EXPECT_EQ(data.glyph(200), (Rect{0, 0, 0, 0}));
}

TEST_F(FontTest, UndefinedGlyphsShareOneEmptyRectangle) {
    FontHandle font("comic");
    const Image& picture = font.resource()->picture();
    // There is a frame for each byte value, so the byte itself is the frame's index, defined or
    // not.
    EXPECT_EQ(picture.frameCount(), 256u);
    // Five defined glyphs plus the one rectangle all undefined glyphs share.
    EXPECT_EQ(picture.rectCount(), 6u);
    EXPECT_EQ(font.resource()->glyphSurface('z'), nullptr);
}

TEST_F(FontTest, MissingFontMeasuresAndDrawsNothing) {
    FontHandle font("absent");
    // A missing file still gives a resource, one without glyphs. That is why drawText() returns 2
    // here, while a handle without any resource returns 0.
    ASSERT_NE(font.resource(), nullptr);
    EXPECT_EQ(font.measure("AB"), 0);
    EXPECT_EQ(font.height(), 0);
    EXPECT_EQ(font.drawText(10, 10, "AB"), 2);
    EXPECT_EQ(font.drawText(Rect{0, 0, 100, 100}, "AB", 18), 2);
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(FontTest, MissingPictureMeasuresButDrawsNothing) {
    writeFile("blind.fnt", "<FontData font.height=\"8\" font.image=\"absent.bmp\">\n"
                           "<Symbol c=\"A\" p=\"0 0\" w=\"10\"/></FontData>");
    FontHandle font("blind");
    // Widths come from the font file alone, so layout still works without the picture.
    EXPECT_EQ(font.measure("AA"), 20);
    font.drawText(0, 0, "AA");
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(FontTest, ATextTooWideIsCutByTheGlyphWidthsWithAnEllipsis) {
    writeFile("narrow.fnt", "<FontData font.height=\"8\">\n<Symbol c=\"a\" w=\"10\"/>\n"
                            "<Symbol c=\".\" w=\"2\"/>\n<Symbol c=\" \" w=\"4\"/>\n"
                            "<Symbol c=\"\xE9\" w=\"10\"/>\n</FontData>\n");
    FontHandle font("narrow");
    const struct {
        const char* text;
        std::int32_t width;
        const char* fitted;
    } cases[] = {
        {"aaa", 30, "aaa"},     {"aaaa", 30, "aa..."},  {"aaaa", 35, "aa..."},
        {"aaaa", 36, "aaa..."}, {"aa aa", 30, "aa..."}, {"\xE9\xE9\xE9\xE9", 30, "\xE9\xE9..."},
        {"aaaa", 6, "..."},     {"aaaa", 5, ""},        {"", 0, ""},
        {"a", -1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(font.fitted(c.text, c.width), c.fitted) << c.text << " in " << c.width;
    }
    EXPECT_EQ(FontHandle().fitted("aaaa", 5), "aaaa") << "an empty handle measures nothing";
}

TEST_F(FontTest, EmptyHandleReturnsZeroEverywhere) {
    FontHandle font;
    EXPECT_EQ(font.measure("AB"), 0);
    EXPECT_EQ(font.height(), 0);
    EXPECT_EQ(font.drawText(0, 0, "AB"), 0);
    EXPECT_EQ(font.drawText(Rect{0, 0, 10, 10}, "AB", 18), 0);
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(FontTest, LoadsOncePerNameAndReloadsAfterTheLastRelease) {
    auto first = std::make_unique<FontHandle>("comic");
    // With the file gone, any later handle that measures 22 must have got the loaded resource.
    removeFile("comic.fnt");
    FontHandle second("comic");
    EXPECT_EQ(second.measure("AB"), 22) << "shared, not read again";
    FontHandle copy;
    copy = second;
    EXPECT_EQ(ResourceRegistry<FontData>::instance().referenceCount("comic"), 3);

    first.reset();
    second.reset();
    // The handle must let go of its resource before it asks for the name again. In the other order
    // the count would never reach zero, the old font would be found, and "AB" would still measure
    // 22.
    copy = "comic";
    EXPECT_EQ(copy.measure("AB"), 0) << "the only holder reassigned reads the missing file";
}

TEST_F(FontTest, NamesDifferingInCaseAreDifferentFonts) {
    FontHandle lower("comic");
    FontHandle upper("COMIC");
    EXPECT_EQ(lower.measure("A"), 10);
    EXPECT_EQ(upper.measure("A"), 0);
    // The registry keeps an entry for each spelling, even for the name whose file does not exist.
    EXPECT_EQ(ResourceRegistry<FontData>::instance().size(), 2u);
}

} // namespace
