/*
 * Paints a generated picture into windows held in plain memory and compares them pixel by pixel
 * with an image worked out from Letterbox. A Window starts out full of a marker colour, so that
 * pixels show() left alone stand out. The tests call show() repeatedly on one WindowPicture
 * because what it writes depends on the calls before: the first paint covers the whole window,
 * later ones the changed rectangles, and a new size, redrawAll() or a new brightness brings the
 * full paint back.
 */
#include "platform/WindowPicture.h"
#include <gtest/gtest.h>
#include <vector>

namespace {
constexpr std::uint32_t garbage = 0x00ABCDEF;
const std::vector<Rect> nothing;

// A window's pixels, with a pitch wider than the window as window systems give them.
struct Window {
    explicit Window(Point size)
        : size(size), pixels(static_cast<std::size_t>(size.x + 8) * size.y, garbage) {}
    // The pitch counts pixels, not bytes: row 1 of a window 640 wide starts at index 648. The
    // target points into the vector, so the Window has to outlive its use.
    WindowPicture::Target target() { return {pixels.data(), size.x + 8, size}; }
    std::uint32_t& at(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * (size.x + 8) + x];
    }
    Point size;
    std::vector<std::uint32_t> pixels;
};

struct Frame {
    Frame() : pixels(static_cast<std::size_t>(picture::width) * picture::height) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            // The multiplier is odd, so the low 24 bits differ for all 640 x 480 indexes and a
            // picture shifted by a single pixel is noticed.
            pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) & 0x00FFFFFF;
        }
    }
    std::uint32_t& at(std::int32_t x, std::int32_t y) {
        return pixels[static_cast<std::size_t>(y) * picture::width + x];
    }
    std::vector<std::uint32_t> pixels;
};

// Every pixel of the window against what the letterbox says it shows, dimmed by step / 255.
int wrongPixels(Window& window, Frame& frame, std::uint32_t step = 255) {
    const Letterbox box(window.size);
    int wrong = 0;
    for (std::int32_t y = 0; y < window.size.y; ++y) {
        for (std::int32_t x = 0; x < window.size.x; ++x) {
            // Over the bars the point falls outside the picture, and black is expected there.
            const Point p = box.toPicture({x, y});
            std::uint32_t expected = 0;
            if (p.x >= 0 && p.y >= 0 && p.x < picture::width && p.y < picture::height) {
                const std::uint32_t pixel = frame.at(p.x, p.y);
                // The channels are scaled one by one and rounded down: 200 at step 128 gives 25600
                // / 255 = 100. Step 255 leaves a pixel as it was.
                expected = ((pixel >> 16 & 0xFF) * step / 255) << 16 |
                           ((pixel >> 8 & 0xFF) * step / 255) << 8 | (pixel & 0xFF) * step / 255;
            }
            wrong += window.at(x, y) == expected ? 0 : 1;
        }
    }
    return wrong;
}
} // namespace

TEST(WindowPictureTest, TheFirstFrameFillsTheWholeWindowBarsIncluded) {
    // The first size has no bars, the second has them at the sides, the third above and below.
    for (const Point size : {Point{640, 480}, Point{1024, 600}, Point{500, 700}}) {
        Window window(size);
        Frame frame;
        WindowPicture picture;
        EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, nothing, window.target()),
                  (std::vector<Rect>{{0, 0, size.x, size.y}}));
        EXPECT_EQ(wrongPixels(window, frame), 0) << size.x << " x " << size.y;
    }
}

TEST(WindowPictureTest, OnlyTheChangedPartsAreWritten) {
    Window window({640, 480});
    Frame frame;
    WindowPicture picture;
    picture.show(frame.pixels.data(), picture::width, nothing, window.target());

    // The marker is planted in a painted window, so a needless repaint would wipe it out.
    window.at(5, 5) = garbage;
    EXPECT_TRUE(picture.show(frame.pixels.data(), picture::width, nothing, window.target()).empty());
    EXPECT_EQ(window.at(5, 5), garbage) << "an unchanged frame writes nothing";

    frame.at(10, 20) ^= 1;
    frame.at(600, 479) ^= 1;
    // Of the second rectangle 640 - 600 = 40 columns and 480 - 470 = 10 rows lie inside the
    // picture.
    const std::vector<Rect> changed = {{10, 20, 1, 1}, {600, 470, 100, 100}};
    EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, changed, window.target()),
              (std::vector<Rect>{{10, 20, 1, 1}, {600, 470, 40, 10}}))
        << "a change reaching past the picture is cut to it";
    // No changed rectangle covered the marker, so it is put right by hand before the whole window
    // is compared.
    window.at(5, 5) = frame.at(5, 5);
    EXPECT_EQ(wrongPixels(window, frame), 0);
}

TEST(WindowPictureTest, AChangeInAScaledWindowCoversEveryPixelShowingIt) {
    // The first size doubles the picture exactly. The second scales it by 700 / 480, about 1.46,
    // where a picture pixel covers one or two window pixels along an axis and rounding could miss
    // one.
    for (const Point size : {Point{1280, 960}, Point{1000, 700}}) {
        Window window(size);
        Frame frame;
        WindowPicture picture;
        picture.show(frame.pixels.data(), picture::width, nothing, window.target());
        frame.at(10, 20) ^= 1;
        frame.at(639, 479) ^= 1;
        const std::vector<Rect> changed = {{10, 20, 1, 1}, {639, 479, 1, 1}};
        const std::vector<Rect> written =
            picture.show(frame.pixels.data(), picture::width, changed, window.target());
        EXPECT_EQ(written.size(), 2u);
        EXPECT_EQ(wrongPixels(window, frame), 0) << size.x << " x " << size.y;
    }
    Window doubled({1280, 960});
    Frame frame;
    WindowPicture picture;
    picture.show(frame.pixels.data(), picture::width, nothing, doubled.target());
    const std::vector<Rect> one = {{10, 20, 1, 1}};
    EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, one, doubled.target()),
              (std::vector<Rect>{{20, 40, 2, 2}}));
}

TEST(WindowPictureTest, ANewSizeARedrawOrABrightnessRewritesEverything) {
    Window window({640, 480});
    Frame frame;
    WindowPicture picture;
    picture.show(frame.pixels.data(), picture::width, nothing, window.target());

    picture.redrawAll();
    // Nothing is listed as changed, so the marker can disappear only through the full repaint
    // asked for above.
    window.at(5, 5) = garbage;
    EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, nothing, window.target()).size(), 1u);
    EXPECT_EQ(wrongPixels(window, frame), 0);

    picture.setBrightness(128);
    picture.show(frame.pixels.data(), picture::width, nothing, window.target());
    EXPECT_EQ(wrongPixels(window, frame, 128), 0);
    // Setting the brightness already in force must not cause another repaint.
    picture.setBrightness(128);
    EXPECT_TRUE(picture.show(frame.pixels.data(), picture::width, nothing, window.target()).empty());

    Window larger({900, 900});
    EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, nothing, larger.target()),
              (std::vector<Rect>{{0, 0, 900, 900}}));
    EXPECT_EQ(wrongPixels(larger, frame, 128), 0);
}

TEST(WindowPictureTest, AWindowWithoutPixelsGetsNothingUntilItHasSome) {
    Frame frame;
    WindowPicture picture;
    // This size equals that of the real window below, so a refused call that still remembered it
    // would leave that window unpainted.
    EXPECT_TRUE(picture.show(frame.pixels.data(), picture::width, nothing, {nullptr, 0, {640, 480}}).empty());
    Window none({0, 0});
    EXPECT_TRUE(picture.show(frame.pixels.data(), picture::width, nothing, none.target()).empty());
    Window window({640, 480});
    EXPECT_EQ(picture.show(frame.pixels.data(), picture::width, nothing, window.target()).size(), 1u);
}
