/*
 * Checks that presenting only the changed parts of a frame shows the same picture as drawing that
 * frame from nothing. A Scene describes one frame, and `draw` replays it on the lasting renderer
 * under test and, through drawnAfresh, on a new renderer with its own display. Both get pictures
 * made from the same seeds, so any difference between the two frames comes from what the lasting
 * renderer carried over. The remaining tests look at the reported rectangles, at surfaces
 * destroyed before the present and at long drawing without one.
 */
#include "2d/DDRenderer2D.h"
#include "2d/RenderFolderTest.h"
#include <gmock/gmock.h>
#include <random>
#include <string>

using ::testing::UnorderedElementsAre;

namespace {
constexpr std::uint32_t magenta = 0x00FF00FF;

// One frame as the game would draw it, described so that the same frame can be drawn twice.
struct Sprite {
    // Index into the result of surfacesOf: 0 is the background, 1 to 3 are the sprites.
    std::size_t surface = 0;
    Point at;
    Rect source;
    bool clipped = false;
};

struct Scene {
    bool background = true;
    std::vector<Sprite> sprites;
    Rect filled{200, 200, 30, 20};
    Colour fillColour{10, 20, 30};
    // Two end points, not a corner and a size.
    Rect line{5, 470, 600, 300};
    std::int32_t penStyle = 1;
    std::string text = "SCORE 100";
    Point origin;
};

// Pictures with holes, so that what lies under a sprite shows through it.
std::vector<std::uint32_t> holedPicture(std::int32_t width, std::int32_t height, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            // The 640 wide background gets no holes, so it hides everything beneath it.
            const bool hole = width < 640 && (x * 7 + y * 3 + static_cast<std::int32_t>(seed)) % 11 == 0;
            // Clearing bit 16 keeps an opaque pixel from ever equalling magenta, which has that
            // bit set.
            pixels.push_back(hole ? magenta
                                  : ((seed * 2654435761u) ^ static_cast<std::uint32_t>(x * 977 + y * 131)) &
                                        0x00FFFFFF & ~0x00010000u);
        }
    }
    return pixels;
}
} // namespace

class FrameChangesTest : public RenderFolderTest {
protected:
    // The same pictures as surfaces of the given renderer: the background, then three sprites.
    std::vector<std::unique_ptr<Surface>> surfacesOf(DDRenderer2D& renderer) {
        std::vector<std::unique_ptr<Surface>> surfaces;
        const Point sizes[] = {{640, 480}, {32, 32}, {64, 20}, {7, 90}};
        // Starts at 1 on every call, so two renderers get identical pictures.
        std::uint32_t seed = 1;
        for (const Point size : sizes) {
            const std::vector<std::uint8_t> bytes = bgr(holedPicture(size.x, size.y, seed++));
            surfaces.push_back(renderer.createSurface(size.x, size.y, bytes.data(), size.x));
        }
        return surfaces;
    }

    static void draw(DDRenderer2D& renderer, const std::vector<std::unique_ptr<Surface>>& surfaces,
                     const Scene& scene) {
        renderer.clear();
        if (scene.background) {
            surfaces[0]->draw({0, 0}, {0, 0, 640, 480}, 255);
        }
        // Shifted only after the background, which therefore always covers the screen.
        renderer.shiftOrigin(scene.origin.x, scene.origin.y);
        for (const Sprite& sprite : scene.sprites) {
            if (sprite.clipped) {
                renderer.pushClip({100, 100, 200, 150});
            }
            surfaces[sprite.surface]->draw(sprite.at, sprite.source, 255);
            if (sprite.clipped) {
                renderer.popClip();
            }
        }
        renderer.setPenStyle(scene.penStyle);
        renderer.drawLine(scene.line, {200, 100, 50});
        // Pairs with the shift above; without it the shift would carry over into the next frame.
        renderer.restoreOrigin();
        renderer.fillRect(scene.filled, scene.fillColour);
        renderer.drawSystemText(20, 450, scene.text);
    }

    // The frame drawn from nothing by a renderer of its own.
    std::vector<std::uint32_t> drawnAfresh(const Scene& scene) {
        // Declared before the renderer and the surfaces, so that it is destroyed after them.
        HeadlessDisplay display;
        DDRenderer2D renderer(display);
        const std::vector<std::unique_ptr<Surface>> surfaces = surfacesOf(renderer);
        draw(renderer, surfaces, scene);
        renderer.present();
        return display.frame();
    }

    static void change(Scene& scene, std::mt19937& random) {
        const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
        const auto coordinate = [&random](int range) {
            // Gives values from -40 to range - 41, so sprites can start beyond an edge, and a
            // range of 81 gives steps from -40 to 40.
            return static_cast<std::int32_t>(random() % range) - 40;
        };
        if (chance(5)) {
            scene.background = !scene.background;
        }
        if (chance(20) && scene.sprites.size() < 12) {
            const std::size_t surface = 1 + random() % 3;
            // The 64 by 90 source is as wide and as high as the largest sprites, so it takes in
            // each picture whole.
            scene.sprites.push_back(
                {surface, {coordinate(720), coordinate(560)}, {0, 0, 64, 90}, chance(30)});
        }
        if (chance(10) && !scene.sprites.empty()) {
            scene.sprites.erase(scene.sprites.begin() +
                                static_cast<std::ptrdiff_t>(random() % scene.sprites.size()));
        }
        for (Sprite& sprite : scene.sprites) {
            if (chance(15)) {
                sprite.at.x += coordinate(81);
                sprite.at.y += coordinate(81);
            }
            if (chance(5)) {
                // Offsets go up to 7, which leaves nothing of the 7 wide sprite, so draws without
                // any pixel occur as well.
                sprite.source = {static_cast<std::int32_t>(random() % 8),
                                 static_cast<std::int32_t>(random() % 8), 20, 60};
            }
        }
        if (chance(10)) {
            scene.filled = {coordinate(700), coordinate(540), 50, 30};
            scene.fillColour = {static_cast<std::uint8_t>(random()), 0, 0};
        }
        if (chance(10)) {
            scene.line = {coordinate(700), coordinate(540), coordinate(700), coordinate(540)};
            scene.penStyle = static_cast<std::int32_t>(random() % 5);
        }
        if (chance(10)) {
            scene.text = "SCORE " + std::to_string(random() % 1000);
        }
        if (chance(5)) {
            scene.origin = {coordinate(81), coordinate(81)};
        }
    }
};

TEST_F(FrameChangesTest, EveryFrameShowsAsIfDrawnFromNothing) {
    DDRenderer2D& renderer = startRenderer();
    const std::vector<std::unique_ptr<Surface>> surfaces = surfacesOf(renderer);
    // A fixed seed makes a failing frame number repeatable.
    std::mt19937 random(20261218);
    Scene scene;
    int partial = 0;
    for (int frame = 0; frame < 300; ++frame) {
        change(scene, random);
        draw(renderer, surfaces, scene);
        renderer.present();
        partial += display().changed() != std::vector<Rect>{{0, 0, 640, 480}} ? 1 : 0;
        ASSERT_EQ(display().frame(), drawnAfresh(scene)) << "frame " << frame;
    }
    // A renderer that redrew the whole screen each time would pass the comparison above; this
    // limit is what rules it out.
    EXPECT_GT(partial, 200) << "most frames change only parts of the picture";
}

TEST_F(FrameChangesTest, AnUnchangedFrameChangesNothingAndAMovedSpriteOnlyItsPlaces) {
    DDRenderer2D& renderer = startRenderer();
    const std::vector<std::unique_ptr<Surface>> surfaces = surfacesOf(renderer);
    Scene scene;
    scene.sprites.push_back({1, {100, 100}, {0, 0, 32, 32}, false});
    draw(renderer, surfaces, scene);
    renderer.present();
    EXPECT_EQ(display().changed(), (std::vector<Rect>{{0, 0, 640, 480}})) << "the first frame is whole";

    draw(renderer, surfaces, scene);
    renderer.present();
    EXPECT_TRUE(display().changed().empty());

    scene.sprites[0].at = {300, 100};
    draw(renderer, surfaces, scene);
    renderer.present();
    // The old place must be repaired and the new one drawn. Their order does not matter.
    EXPECT_THAT(display().changed(), UnorderedElementsAre(Rect{100, 100, 32, 32}, Rect{300, 100, 32, 32}));
    EXPECT_EQ(display().frame(), drawnAfresh(scene));
}

TEST_F(FrameChangesTest, ASurfaceGoneBeforeThePresentStillShows) {
    DDRenderer2D& renderer = startRenderer();
    const std::vector<std::unique_ptr<Surface>> surfaces = surfacesOf(renderer);
    Scene scene;
    draw(renderer, surfaces, scene);
    renderer.present();

    draw(renderer, surfaces, scene);
    // A second set of the same pictures, drawn from and destroyed before the present that has to
    // show it.
    std::vector<std::unique_ptr<Surface>> passing = surfacesOf(renderer);
    passing[2]->draw({50, 60}, {0, 0, 64, 20}, 255);
    passing.clear();
    renderer.present();
    // The expected scene draws this sprite before the line, fill and text instead of last. None of
    // them touches its area, so the result is the same.
    scene.sprites.push_back({2, {50, 60}, {0, 0, 64, 20}, false});
    EXPECT_EQ(display().frame(), drawnAfresh(scene));
}

TEST_F(FrameChangesTest, DrawingNeverPresentedIsDrawnAsItGoes) {
    DDRenderer2D& renderer = startRenderer();
    const std::vector<std::unique_ptr<Surface>> surfaces = surfacesOf(renderer);
    // Three times the list's limit without a present, so the renderer cannot simply keep every
    // draw waiting.
    for (std::size_t i = 0; i < 3 * DrawList::longest; ++i) {
        surfaces[1]->draw({static_cast<std::int32_t>(i % 600), 10}, {0, 0, 32, 32}, 255);
    }
    // Column 630 is reached only by a sprite at x = 599. Its pixel (31, 31) is no hole, since (217
    // + 93 + 2) % 11 is 4.
    EXPECT_NE(renderer.backBufferPixel(599 + 31, 10 + 31), 0u);
    Scene scene;
    // An ordinary frame afterwards must come out right despite the drawing that was never
    // presented.
    draw(renderer, surfaces, scene);
    renderer.present();
    EXPECT_EQ(display().frame(), drawnAfresh(scene));
}
