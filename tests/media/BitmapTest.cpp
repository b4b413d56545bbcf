/*
 * Builds BMP files in memory, damages or varies single header fields and checks what
 * Bitmap::decode() makes of them. A test takes bytes from makeBmp(), patches them with setField()
 * and passes them through the local decode(), which returns nothing for a refused file. An
 * accepted picture comes out as rows from the top, 3 bytes a pixel in the order blue, green, red,
 * whether the file had 24 or 32 bits.
 */
#include "media/Bitmap.h"
#include "support/BmpFixture.h"
#include <climits>
#include <gtest/gtest.h>

namespace {
std::optional<Bitmap> decode(const std::string& bytes) {
    // A copy of exactly the file's size, so that the sanitizer sees any read past its end.
    const std::vector<std::uint8_t> exact(bytes.begin(), bytes.end());
    return Bitmap::decode(exact);
}

// Writes the low byte first, as BMP headers store their numbers: 70 becomes 46 00 00 00 in hex.
// Most fields take 4 bytes, the bits per pixel 2. The field must lie inside the string, as nothing
// here checks it.
void setField(std::string& bytes, std::size_t at, std::uint32_t value, int count = 4) {
    for (int i = 0; i < count; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
}
} // namespace

TEST(BitmapTest, DecodesRowsTopFirstInBlueGreenRed) {
    const BmpSpec picture = gradient(3, 2, 24);
    const std::optional<Bitmap> bitmap = decode(makeBmp(picture));
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 3);
    EXPECT_EQ(bitmap->height(), 2);
    // 3 pixels of 3 bytes: the decoded rows drop the padding that brings each row in the file to
    // 12 bytes.
    EXPECT_EQ(bitmap->stride(), 9);
    const std::uint8_t* p = bitmap->pixel(2, 1);
    EXPECT_EQ(p[0], 2);
    EXPECT_EQ(p[1], 1);
    EXPECT_EQ(p[2], 0x20);
}

TEST(BitmapTest, TheLastRowMayLackItsPadding) {
    std::string bytes = makeBmp(gradient(3, 2, 24));
    // A row has 9 bytes of pixels and 3 of padding. Losing the last 3 is harmless; one byte more
    // is missing from a pixel.
    bytes.resize(bytes.size() - 3);
    EXPECT_TRUE(decode(bytes));
    bytes.pop_back();
    EXPECT_FALSE(decode(bytes));
}

// One damaged field: value is written over count bytes from offset at.
struct BadHeader {
    const char* name;
    std::size_t at;
    std::uint32_t value;
    int count;
};

TEST(BitmapTest, RefusesHeadersThatDoNotFitTheFile) {
    const std::string good = makeBmp(gradient(4, 3, 32));
    ASSERT_TRUE(decode(good));
    // The good file is 4 x 3 at 32 bits: 54 bytes of header and 3 rows of 16, 102 in all, with
    // nothing to spare. Width 5 would need 60 bytes of pixels where 48 exist, and an offset of 54
    // + 16 leaves room for 2 rows. A negative height means rows stored from the top; 0x80000000
    // has no positive counterpart in 32 bits, so it cannot simply be negated.
    const BadHeader cases[] = {
        {"8 bits per pixel", 28, 8, 2},
        {"16 bits per pixel", 28, 16, 2},
        {"0 bits per pixel", 28, 0, 2},
        {"zero width", 18, 0, 4},
        {"negative width", 18, static_cast<std::uint32_t>(-4), 4},
        {"zero height", 22, 0, 4},
        {"most negative height", 22, 0x80000000u, 4},
        {"width larger than the file", 18, 5, 4},
        {"height larger than the file", 22, 4, 4},
        {"top-down height larger than the file", 22, static_cast<std::uint32_t>(-4), 4},
        {"huge width", 18, 0x7FFFFFFF, 4},
        {"huge height", 22, 0x7FFFFFFF, 4},
        {"huge top-down height", 22, 0x80000001u, 4},
        {"pixel offset beyond the file", 10, 0x7FFFFFFF, 4},
        {"largest pixel offset", 10, 0xFFFFFFFF, 4},
        {"pixel offset one row too far", 10, 54 + 16, 4},
    };
    for (const BadHeader& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        setField(bytes, c.at, c.value, c.count);
        EXPECT_FALSE(decode(bytes));
    }
}

TEST(BitmapTest, RefusesHugeWidthAndHeightTogether) {
    // Found by fuzzing: the size of all rows overflowed 64 bits before it was compared.
    std::string bytes = makeBmp(gradient(4, 3, 32));
    // At 4 bytes a pixel one row takes 2^32 bytes, which would wrap to 0 in 32 bits.
    setField(bytes, 18, 0x40000000);
    setField(bytes, 22, 0x7FFFFF9F);
    EXPECT_FALSE(decode(bytes));
    setField(bytes, 18, 0x7FFFFFFF);
    // Read as -0x7FFFFFFF, a top-down height. Together with the width this asks for nearly 2^64
    // bytes, more than a signed 64-bit number holds.
    setField(bytes, 22, 0x80000001u);
    EXPECT_FALSE(decode(bytes));
}

TEST(BitmapTest, RefusesTruncatedHeaders) {
    const std::string good = makeBmp(gradient(1, 1, 24));
    // Sizes up to 29 end before the 2-byte field at offset 28 is complete. The cut at 54 below has
    // the whole header but no pixel.
    for (std::size_t size = 0; size < 30; ++size) {
        EXPECT_FALSE(decode(good.substr(0, size))) << size;
    }
    EXPECT_FALSE(decode(good.substr(0, 54)));
}

TEST(BitmapTest, PixelsMayStartAnywhereInsideTheFile) {
    // A pixel offset of 30 makes the header's last bytes the first pixel row.
    std::string bytes = makeBmp(gradient(1, 1, 24));
    setField(bytes, 10, 30);
    const std::optional<Bitmap> bitmap = decode(bytes);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixel(0, 0)[0], static_cast<std::uint8_t>(bytes[30]));
}

namespace {
// Compares whole rows, so differing strides fail as well. A failed ASSERT leaves this function
// only; the calling loop goes on with its next case.
void expectSamePixels(const Bitmap& actual, const Bitmap& expected) {
    ASSERT_EQ(actual.width(), expected.width());
    ASSERT_EQ(actual.height(), expected.height());
    for (std::int32_t y = 0; y < expected.height(); ++y) {
        const std::uint8_t* row = actual.pixel(0, y);
        ASSERT_EQ(std::vector<std::uint8_t>(row, row + actual.stride()),
                  std::vector<std::uint8_t>(expected.pixel(0, y), expected.pixel(0, y) + expected.stride()))
            << "row " << y;
    }
}
} // namespace

TEST(BitmapTest, ThirtyTwoBitPicturesFollowTheirColourMasks) {
    // The same gradient at 24 bits is the reference: whatever the masks, the 32-bit file must
    // decode to identical bytes, 15 a row.
    const std::optional<Bitmap> expected = decode(makeBmp(gradient(5, 3, 24)));
    ASSERT_TRUE(expected);
    // Each mask marks the bits of one colour, given as red, green, blue. With ten bits a colour,
    // red fills bits 20 to 29, so the decoder has to scale to 8 bits and cannot just pick a byte.
    const struct {
        const char* name;
        std::uint32_t headerSize;
        std::uint32_t compression;
        std::array<std::uint32_t, 3> masks;
    } cases[] = {
        {"BI_BITFIELDS, red in the low byte", 40, BmpSpec::BitFields, swappedMasks(1, 1).masks},
        {"BI_BITFIELDS, the usual order", 40, BmpSpec::BitFields, BmpSpec::XrgbMasks},
        {"V4 header, red, green, blue from the top byte",
         108,
         BmpSpec::BitFields,
         {0xFF000000u, 0xFF0000u, 0xFF00u}},
        {"V5 header, blue, green, red from the top byte",
         124,
         BmpSpec::BitFields,
         {0xFF00u, 0xFF0000u, 0xFF000000u}},
        {"V5 header, green in the low byte", 124, BmpSpec::BitFields, {0xFF00u, 0xFFu, 0xFF0000u}},
        {"ten bits a colour", 40, BmpSpec::BitFields, {0x3FF00000u, 0x000FFC00u, 0x000003FFu}},
        // The masks of a later header count only under BI_BITFIELDS.
        {"V5 header without BI_BITFIELDS", 124, 0, swappedMasks(1, 1).masks},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec = gradient(5, 3, 32);
        spec.headerSize = c.headerSize;
        spec.compression = c.compression;
        spec.masks = c.masks;
        const std::optional<Bitmap> bitmap = decode(makeBmp(spec));
        ASSERT_TRUE(bitmap);
        expectSamePixels(*bitmap, *expected);
    }
}

TEST(BitmapTest, MasksThatAreNotInTheFileRefuseAThirtyTwoBitPicture) {
    // The pixel of a 1 x 1 picture placed inside the header, and the file cut before the masks.
    std::string bytes = makeBmp(swappedMasks(1, 1));
    // The pixel now takes bytes 30 to 33 and survives the cut below. The masks take 54 to 65, so a
    // file of 60 bytes breaks off inside them and must be refused.
    setField(bytes, 10, 30);
    ASSERT_TRUE(decode(bytes));
    EXPECT_FALSE(decode(bytes.substr(0, 60)));
    // Only 32-bit pictures have masks: a 24-bit one is read as stored whatever it claims.
    std::string deep = makeBmp(gradient(1, 1, 24));
    setField(deep, 30, BmpSpec::BitFields);
    // Guards the premise: the file is too short to contain masks, so it could not be accepted if
    // they were looked for.
    ASSERT_LT(deep.size(), 66u);
    EXPECT_TRUE(decode(deep));
}
