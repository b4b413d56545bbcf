/*
 * Loads the icon in six sizes through Image and checks its pixels: the four corners hold the
 * colour key, more than nine tenths of the square is drawn and the centre is bright.
 */
#include "2d/Surface.h"
#include "GameDataFixture.h"
#include "media/Image.h"
#include <string>

namespace {

using IconTest = GameDataFixture;

TEST_F(IconTest, TheIconIsDrawnForEveryDesktopSizeWithItsCornersTransparent) {
    for (const std::int32_t size : {16, 32, 48, 64, 128, 256}) {
        const std::string file = "icon_" + std::to_string(size) + ".bmp";
        ASSERT_TRUE(exists("images", file)) << file;
        Image icon;
        icon.setFileName(file);
        icon.addRect({0, 0, size, size});
        icon.load();
        const Surface* picture = icon.frameSurface(0);
        ASSERT_NE(picture, nullptr) << file;
        EXPECT_EQ(picture->width(), size) << file;
        EXPECT_EQ(picture->height(), size) << file;
        for (const Point corner :
             {Point{0, 0}, Point{size - 1, 0}, Point{0, size - 1}, Point{size - 1, size - 1}}) {
            EXPECT_TRUE(isKey(picture->readPixel(corner.x, corner.y))) << file;
        }
        int opaque = 0;
        for (std::int32_t y = 0; y < size; ++y) {
            for (std::int32_t x = 0; x < size; ++x) {
                opaque += isKey(picture->readPixel(x, y)) ? 0 : 1;
            }
        }
        // Whole-number arithmetic: at size 16 the limit is 256 * 9 / 10 = 230, so at least 231 of
        // the 256 pixels must be drawn.
        EXPECT_GT(opaque, size * size * 9 / 10) << file << ": the tile fills the square";
        // The blossom's bright heart in the middle.
        EXPECT_GE(luminance(picture->readPixel(size / 2, size / 2)), 150) << file;
    }
}

} // namespace
