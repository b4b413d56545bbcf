/*
 * Writes small .anm files and a strip picture, loads them by name through AnimationPlayer and
 * checks which frame is shown at which time. A player holds its own time and a reference to an
 * AnimationData that the registry shares by name; frameIndexAt() turns time, length and frame
 * count into a frame number or into nothing. Each frame has its own colour, so a test recognises
 * it by reading one pixel. The later tests delete or rewrite files between loads, which makes the
 * moment of loading and of release visible.
 */
#include "2d/Surface.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "media/PreloadCache.h"
#include "support/MediaFixture.h"
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Frame k of the strip is a 10 x 10 square of colour k.
const std::vector<Colour> frameColours{{200, 0, 0}, {0, 200, 0}, {0, 0, 200}, {200, 200, 0}};

// An empty delay leaves the attribute out altogether, which is a different input from delay="0";
// WithoutDelayNothingIsShown needs both.
std::string animationFile(std::string_view delay, std::string_view frames) {
    std::string text = "<AnimationData image=\"strip.bmp\" dims=\"10 10\"";
    if (!delay.empty()) {
        text += " delay=\"" + std::string(delay) + "\"";
    }
    return text + ">\n" + std::string(frames) + "\n</AnimationData>\n";
}

const char* const fourFrames = R"(<Frame p="0 0"/><Frame p="10 0"/><Frame p="20 0"/><Frame p="30 0"/>)";

class AnimationTest : public MediaFixture {
protected:
    void SetUp() override {
        MediaFixture::SetUp();
        // The strip is 40 wide, so x / 10 runs from 0 to 3 and stays inside the four colours.
        writeBitmap("strip.bmp", 40, 10, [](std::int32_t x, std::int32_t) { return frameColours[x / 10]; });
        writeFile("strip.anm", animationFile("0.1", fourFrames));
    }

    // The frame number a surface belongs to, told by its colour; -1 for none.
    static int frameShown(const Surface* surface) {
        if (surface == nullptr) {
            return -1;
        }
        const Colour colour = surface->readPixel(5, 5);
        for (std::size_t k = 0; k < frameColours.size(); ++k) {
            if (frameColours[k] == colour) {
                return static_cast<int>(k);
            }
        }
        // A surface in none of the four colours gets a number of its own, so that a wrong picture
        // is not mistaken for no picture.
        return -2;
    }
};

TEST_F(AnimationTest, ReadsTheFileIntoFramesAndLength) {
    AnimationPlayer player("strip");
    const AnimationData& animation = *player.resource();
    EXPECT_FLOAT_EQ(animation.delay(), 0.1f);
    EXPECT_EQ(animation.frameWidth(), 10);
    EXPECT_EQ(animation.frameHeight(), 10);
    EXPECT_EQ(animation.picture().frameCount(), 4u);
    // The length is the delay times the number of frames: 0.1 * 4.
    EXPECT_FLOAT_EQ(player.length(), 0.4f);
    EXPECT_EQ(player.currentSurface()->width(), 10);
}

TEST_F(AnimationTest, ChoosesTheFrameForTheTimeAndLoops) {
    struct Case {
        float time;
        int frame;
    };
    // Time wraps into one pass by floor, not by truncation, so negative times count back from the
    // end. For a length of 0.4, -0.45 lies in pass -2 and becomes -0.45 + 0.8 = 0.35, which is 3.5
    // frames in: frame 3. 10.05 is 25 whole passes and 0.05, so frame 0. 0.4 itself already
    // belongs to the next pass.
    const Case cases[] = {{0.0f, 0},  {0.05f, 0},  {0.15f, 1},  {0.25f, 2},  {0.35f, 3},
                          {0.4f, 0},  {0.45f, 0},  {0.75f, 3},  {-0.05f, 3}, {-0.15f, 2},
                          {-0.4f, 0}, {-0.45f, 3}, {10.05f, 0}, {10.15f, 1}};
    AnimationPlayer player("strip");
    for (const Case& c : cases) {
        player.setTime(c.time);
        EXPECT_EQ(frameShown(player.currentSurface()), c.frame) << "time " << c.time;
    }
}

TEST_F(AnimationTest, PlayerTimeAdvancesRewindsAndSurvivesANewName) {
    AnimationPlayer player("strip");
    player.advance(0.1f);
    player.advance(0.05f);
    EXPECT_FLOAT_EQ(player.time(), 0.15f);
    EXPECT_EQ(frameShown(player.currentSurface()), 1);
    player.advance(100.0f);
    // The player keeps the time as it was added up; wrapping happens when a frame is chosen.
    EXPECT_GT(player.time(), 100.0f);
    player.rewind();
    EXPECT_EQ(player.time(), 0.0f);
    player.setTime(0.25f);
    // Assigning a name changes the resource but leaves the time alone. 0.25 is exact in binary,
    // hence the plain comparison.
    player = "strip";
    EXPECT_EQ(player.time(), 0.25f);
}

// A time a hair below 0 wraps to exactly one pass in 32-bit floats; its position then rounds to
// the frame count, which must show frame 0 and not read past the last frame.
TEST_F(AnimationTest, EndOfPassRoundingShowsTheFirstFrame) {
    const float justBelowZero = -1e-9f;
    // Checks the premise before the result: floor gives -1, and -1e-9 + 0.4 is 0.4 again in
    // floats, so the position is 0.4 / 0.4 * 4 = 4, one past the last frame. Where the sum kept
    // more precision, the next line would no longer test the rounding.
    ASSERT_EQ(justBelowZero - std::floor(justBelowZero / 0.4f) * 0.4f, 0.4f);
    EXPECT_EQ(AnimationData::frameIndexAt(justBelowZero, 0.4f, 4), std::optional<std::size_t>(0));

    AnimationPlayer player("strip");
    player.setTime(justBelowZero);
    EXPECT_EQ(frameShown(player.currentSurface()), 0);
    // Far enough below 0 to survive rounding: 0.39 is 3.9 frames in, so the last frame shows.
    player.setTime(-0.01f);
    EXPECT_EQ(frameShown(player.currentSurface()), 3);
}

// Odd data never gives a frame number outside the frames nor an out-of-range conversion
// (the sanitizer build aborts on one).
TEST(AnimationFrameChoice, StaysInsideTheFramesForAnyInput) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float max = std::numeric_limits<float>::max();
    // The pairs reach every awkward step of the wrap: max divided by the tiny length 1e-40
    // overflows to infinity, infinity minus infinity gives NaN, and 1e30 is far beyond what an
    // integer frame number holds. Converting such a float to an integer is undefined in C++, so
    // the choice has to be bounded before the conversion.
    const float times[] = {0.0f, 0.3f, -0.3f, 1e30f, -1e30f, max, -max, inf, -inf, nan, 1e-45f, -1e-45f};
    const float lengths[] = {0.4f, -0.4f, 1e-40f, 1e30f, max, inf, -inf, nan};
    for (const std::size_t frames : {std::size_t{1}, std::size_t{4}, std::size_t{1000}}) {
        for (const float length : lengths) {
            for (const float time : times) {
                const auto index = AnimationData::frameIndexAt(time, length, frames);
                // A length that is odd but not zero still has to yield a frame; nullopt is kept
                // for the cases of the next test.
                ASSERT_TRUE(index.has_value()) << time << " " << length;
                EXPECT_LT(*index, frames) << "time " << time << " length " << length;
            }
        }
    }
}

TEST(AnimationFrameChoice, NoLengthOrNoFramesShowsNothing) {
    EXPECT_EQ(AnimationData::frameIndexAt(0.1f, 0.0f, 4), std::nullopt);
    // Negative zero compares equal to zero, so it counts as no length too and is not divided by.
    EXPECT_EQ(AnimationData::frameIndexAt(0.1f, -0.0f, 4), std::nullopt);
    EXPECT_EQ(AnimationData::frameIndexAt(0.1f, 0.4f, 0), std::nullopt);
}

TEST(AnimationFrameChoice, OneFrameShowsAtEveryTime) {
    for (const float time : {0.0f, 0.3f, 7.9f, -0.01f, -123.4f}) {
        EXPECT_EQ(AnimationData::frameIndexAt(time, 0.5f, 1), std::optional<std::size_t>(0)) << time;
    }
}

TEST_F(AnimationTest, WithoutDelayNothingIsShown) {
    writeFile("nodelay.anm", animationFile("", fourFrames));
    writeFile("zerodelay.anm", animationFile("0", fourFrames));
    for (const char* name : {"nodelay", "zerodelay"}) {
        AnimationPlayer player(name);
        EXPECT_EQ(player.resource()->picture().frameCount(), 4u) << name;
        // A missing delay and a delay of 0 both end in length 0. The frames are loaded all the
        // same, so it is the length, not an empty picture, that keeps the surface null here.
        EXPECT_EQ(player.length(), 0.0f);
        player.setTime(0.15f);
        EXPECT_EQ(player.currentSurface(), nullptr) << name;
        player.draw();
    }
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(AnimationTest, OddDelaysChooseAFrameSafely) {
    // The three delays reach the frame choice as odd lengths: -0.1 makes the length negative, and
    // 1e39 is above the largest float, about 3.4e38.
    writeFile("negative.anm", animationFile("-0.1", fourFrames));
    writeFile("nan.anm", animationFile("nan", fourFrames));
    writeFile("huge.anm", animationFile("1e39", fourFrames));
    for (const char* name : {"negative", "nan", "huge"}) {
        AnimationPlayer player(name);
        for (const float time : {0.0f, 0.15f, -0.15f, 1e30f}) {
            player.setTime(time);
            // At least 0 rules out both -1 for no surface and -2 for an unknown colour; which of
            // the four frames is shown is left open.
            EXPECT_GE(frameShown(player.currentSurface()), 0) << name << " at " << time;
        }
    }
}

TEST_F(AnimationTest, OneFrameAnimationShowsItsFrameAlways) {
    writeFile("still.anm", animationFile("0.5", R"(<Frame p="20 0"/>)"));
    AnimationPlayer player("still");
    for (const float time : {0.0f, 0.49f, 0.5f, 3.7f, -0.2f, -9.0f}) {
        player.setTime(time);
        // The 2 is the colour at x = 20 in the strip, not the frame's index in the animation,
        // which is 0.
        EXPECT_EQ(frameShown(player.currentSurface()), 2) << time;
    }
}

TEST_F(AnimationTest, PlayersShareOneAnimationAtTheirOwnTimes) {
    AnimationPlayer first("strip");
    AnimationPlayer second("strip");
    first.advance(0.05f);
    second.advance(0.25f);
    // The same pointer for both: the shared data holds no time, so one player cannot move the
    // other.
    EXPECT_EQ(first.resource(), second.resource());
    EXPECT_EQ(frameShown(first.currentSurface()), 0);
    EXPECT_EQ(frameShown(second.currentSurface()), 2);
}

TEST_F(AnimationTest, RepeatedFramePositionsShareASurface) {
    writeFile("aba.anm", animationFile("0.1", R"(<Frame p="0 0"/><Frame p="10 0"/><Frame p="0 0"/>)"));
    AnimationPlayer player("aba");
    const Image& picture = player.resource()->picture();
    // Frames and rectangles are counted apart: three frames refer to two distinct rectangles, and
    // surfaces belong to rectangles. Frames 0 and 2 therefore return the same pointer.
    EXPECT_EQ(picture.frameCount(), 3u);
    EXPECT_EQ(picture.rectCount(), 2u);
    EXPECT_EQ(picture.frameSurface(0), picture.frameSurface(2));
    EXPECT_NE(picture.frameSurface(0), picture.frameSurface(1));
}

TEST_F(AnimationTest, FramesWithoutAFullSizeShowNothing) {
    writeFile("late.anm", R"(<AnimationData image="strip.bmp" delay="0.1">
<Frame p="0 0"/>)"
                          R"(<Frame p="10 0"/></AnimationData>)");
    writeFile("latedims.anm", R"(<AnimationData image="strip.bmp" delay="0.1" dims="10 x">
)"
                              R"(<Frame/><Frame p="10"/></AnimationData>)");
    AnimationPlayer late("late");
    // The frames are counted although, without dims, they have no size and get no surface.
    EXPECT_EQ(late.resource()->picture().frameCount(), 2u);
    EXPECT_EQ(late.currentSurface(), nullptr);

    AnimationPlayer partial("latedims");
    EXPECT_EQ(partial.resource()->frameWidth(), 10);
    // "10 x" gives the width and leaves the height at 0; one side of 0 is enough for there to be
    // no surface. The frames with no p or half a p must load without trouble as well.
    EXPECT_EQ(partial.resource()->frameHeight(), 0);
    EXPECT_EQ(partial.currentSurface(), nullptr);
}

TEST_F(AnimationTest, UnknownElementsAreSkippedWithTheirFrames) {
    writeFile("junk.anm", R"(<AnimationData image="strip.bmp" delay="0.1" dims="10 10" colour="red">
)"
                          R"(<Frame p="30 0"/><Junk> <Frame p="0 0"/><Frame p="10 0"/></Junk>)"
                          R"(</AnimationData>)");
    AnimationPlayer player("junk");
    // The two frames inside Junk go with it, and the unknown colour attribute is ignored. Had they
    // been read, there would be 3 frames.
    EXPECT_EQ(player.resource()->picture().frameCount(), 1u);
    EXPECT_EQ(frameShown(player.currentSurface()), 3);
}

TEST_F(AnimationTest, DrawsTheCurrentFrameAtTheDrawingOrigin) {
    AnimationPlayer player("strip");
    player.setTime(0.15f);
    // The shift stays in force in the shared renderer until restoreOrigin(), so the two calls have
    // to stay paired around the drawing.
    Renderer::instance().shiftOrigin(100, 50);
    player.draw();
    Renderer::instance().restoreOrigin();
    EXPECT_EQ(pixel(100, 50), frameColours[1]);
    // The 10 x 10 frame covers 100 to 109 across and 50 to 59 down; the pixels just outside it
    // must stay black.
    EXPECT_EQ(pixel(109, 59), frameColours[1]);
    EXPECT_EQ(pixel(110, 50), black);
    EXPECT_EQ(pixel(100, 60), black);
    EXPECT_EQ(pixel(99, 49), black);
}

TEST_F(AnimationTest, MissingAnimationIsAnEmptySharedEntry) {
    AnimationPlayer player("nowhere");
    // A file that is not there still gives an object, registered under its name, so a player with
    // a name has a resource even then.
    ASSERT_NE(player.resource(), nullptr);
    EXPECT_EQ(player.resource()->picture().frameCount(), 0u);
    EXPECT_EQ(player.length(), 0.0f);
    EXPECT_EQ(player.currentSurface(), nullptr);
    player.draw();
    EXPECT_TRUE(screenIsBlack());
    EXPECT_TRUE(ResourceRegistry<AnimationData>::instance().contains("nowhere"));

    // A player without a name is another case: no name was given to load, and the same calls must
    // still return null or 0 and draw nothing.
    AnimationPlayer empty;
    EXPECT_EQ(empty.currentSurface(), nullptr);
    EXPECT_EQ(empty.length(), 0.0f);
    empty.draw();
    EXPECT_TRUE(screenIsBlack());
}

TEST_F(AnimationTest, MissingPictureDrawsNothing) {
    writeFile("nopicture.anm", R"(<AnimationData image="absent.bmp" delay="0.1" dims="10 10">
<Frame p="0 0"/></AnimationData>)");
    AnimationPlayer player("nopicture");
    // The length comes from the .anm file alone, 1 frame of 0.1, so it is right even without the
    // picture.
    EXPECT_FLOAT_EQ(player.length(), 0.1f);
    EXPECT_EQ(player.currentSurface(), nullptr);
    player.draw();
    EXPECT_TRUE(screenIsBlack());
}

// The file is deleted after the first load: a second player still gets the loaded animation,
// which shows it was not read again; once the last player is gone the next one reads the
// (now missing) file again.
TEST_F(AnimationTest, LoadsOncePerNameWhileHeld) {
    auto first = std::make_unique<AnimationPlayer>("strip");
    removeFile("strip.anm");
    AnimationPlayer second("strip");
    EXPECT_EQ(second.resource(), first->resource());
    EXPECT_EQ(second.resource()->picture().frameCount(), 4u);
    EXPECT_EQ(ResourceRegistry<AnimationData>::instance().referenceCount("strip"), 2);

    // Two different resets: the first destroys the player through its unique_ptr, the second is
    // the player's own and releases its reference while the player lives on. Both are needed to
    // bring the count from 2 to 0.
    first.reset();
    second.reset();
    EXPECT_FALSE(ResourceRegistry<AnimationData>::instance().contains("strip"));
    AnimationPlayer third("strip");
    EXPECT_EQ(third.resource()->picture().frameCount(), 0u);
}

TEST_F(AnimationTest, ReassigningTheOnlyHoldersNameReadsTheFileAgain) {
    AnimationPlayer player("strip");
    writeFile("strip.anm", animationFile("0.2", fourFrames));
    // Still the old content: the entry held by the first player is shared, and the rewritten file
    // is not looked at.
    AnimationPlayer other("strip");
    player = std::string("strip");
    EXPECT_FLOAT_EQ(player.length(), 0.4f) << "still shared: not reloaded";

    other.reset();
    // Now this player is the last holder. Assignment lets go of the old entry before it asks for
    // the name, so even the same name causes a new read: 4 * 0.2 = 0.8.
    player = std::string("strip");
    EXPECT_FLOAT_EQ(player.length(), 0.8f);
}

TEST_F(AnimationTest, NamesDifferingInCaseAreDifferentAnimations) {
    AnimationPlayer lower("strip");
    AnimationPlayer upper("Strip");
    EXPECT_NE(lower.resource(), upper.resource());
    EXPECT_EQ(lower.resource()->picture().frameCount(), 4u);
    EXPECT_EQ(upper.resource()->picture().frameCount(), 0u);
    // Names are compared exactly, so the two spellings take two entries.
    EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 2u);
}

TEST_F(AnimationTest, PreloadedAnimationsStayUntilTheCacheIsEmptied) {
    PreloadCache& cache = PreloadCache::instance();
    // The cache owns a player, and that player's reference is what keeps the animation loaded;
    // here it is 1 of the 2 references counted below.
    cache.add(std::make_unique<AnimationPlayer>("strip"));
    cache.add(std::make_unique<AnimationPlayer>("nowhere"));
    {
        AnimationPlayer screenUse("strip");
        EXPECT_EQ(ResourceRegistry<AnimationData>::instance().referenceCount("strip"), 2);
    }
    removeFile("strip.anm");
    AnimationPlayer later("strip");
    EXPECT_EQ(later.resource()->picture().frameCount(), 4u);
    EXPECT_EQ(cache.size(), 2u);
    EXPECT_EQ(cache.at(1).name(), "nowhere");
    // Released before the cache is emptied; otherwise this player would keep "strip" registered
    // and the size below would be 1.
    later.reset();

    cache.clear();
    EXPECT_EQ(cache.size(), 0u);
    EXPECT_EQ(ResourceRegistry<AnimationData>::instance().size(), 0u);
}

} // namespace
