#include "2d/RenderFolderTest.h"
#include "media/Bitmap.h"
#include "media/Image.h"
#include "support/BmpFixture.h"
#include <cstdlib>

namespace {
// A 64 x 48 picture: a ring of colour on magenta, which must stay transparent.
BmpSpec ring() {
    BmpSpec spec{64, 48, 24, false, {}};
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = 2 * x - 63;
            const int dy = 2 * y - 47;
            const int r2 = dx * dx + dy * dy;
            const bool inRing = r2 < 46 * 46 && r2 > 26 * 26;
            spec.pixels.push_back(inRing ? (static_cast<std::uint32_t>(x * 4) << 16 | 0x8000u |
                                            static_cast<std::uint32_t>(y * 5))
                                         : 0x00FF00FFu);
        }
    }
    return spec;
}
} // namespace

class HeadlessFrameTest : public RenderFolderTest {};

// One whole frame through Image, the renderer and the headless display, read back as a BMP.
// With GRIDBLOOM_FRAME_BMP set, the frame is also written there for a look.
TEST_F(HeadlessFrameTest, APictureAndSystemTextReachTheWrittenFrame) {
    DDRenderer2D& renderer = startRenderer();
    const BmpSpec picture = ring();
    writeFile("ring.bmp", makeBmp(picture));
    Image image;
    image.setFileName("ring.bmp");
    image.addRect({0, 0, 64, 48});
    image.addRect({32, 0, 32, 48});
    image.load();

    renderer.clear();
    renderer.fillRect({0, 0, 640, 100}, {30, 60, 120});
    renderer.shiftOrigin(40, 20);
    image.frameSurface(0)->draw({0, 0}, {0, 0, 64, 48}, 255);
    image.frameSurface(1)->draw({100, 0}, {0, 0, 32, 48}, 255);
    image.frameSurface(0)->draw({-70, 40}, {0, 0, 64, 48}, 255);
    for (int style = 0; style < 5; ++style) {
        renderer.setPenStyle(style);
        renderer.drawLine({200, 10 + 8 * style, 560, 10 + 8 * style}, {255, 220, 0});
    }
    renderer.setPenStyle(0);
    renderer.drawRect({190, 4, 380, 44}, {0, 255, 0});
    renderer.restoreOrigin();
    renderer.drawSystemText(8, 120, "Gridbloom 0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    renderer.drawSystemText(8, 132, "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz");
    renderer.present();

    if (const char* path = std::getenv("GRIDBLOOM_FRAME_BMP")) {
        EXPECT_TRUE(display().writeBmp(path));
    }
    const std::string bytes = display().bmpBytes();
    const std::optional<Bitmap> frame =
        Bitmap::decode(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), 640);
    ASSERT_EQ(frame->height(), 480);
    const auto at = [&](int x, int y) {
        const std::uint8_t* p = frame->pixel(x, y);
        return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
    };
    // The ring's transparent centre shows the fill beneath; its ring shows the picture.
    EXPECT_EQ(at(40 + 32, 20 + 24), 0x001E3C78u);
    EXPECT_EQ(at(40 + 14, 20 + 24), picture.pixels[24 * 64 + 14]);
    EXPECT_EQ(at(40 + 100 + 18, 20 + 24), picture.pixels[24 * 64 + 50]);
    // The picture drawn half off the left edge shows its right part from column 0.
    EXPECT_EQ(at(20, 20 + 40 + 24), picture.pixels[24 * 64 + 50]);
    EXPECT_EQ(at(0, 20 + 40 + 24), 0x001E3C78u);
    // The text is white, the space after it black.
    int white = 0;
    for (int y = 120; y < 144; ++y) {
        for (int x = 0; x < 640; ++x) {
            white += at(x, y) == 0x00FFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_EQ(at(639, 479), 0u);
}
