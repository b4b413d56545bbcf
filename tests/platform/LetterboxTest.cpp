/*
 * Checks how a 4:3 picture of 640 x 480 is fitted into an output of any size, and how positions
 * are converted between the two. The mapping from output to picture and the one back to the first
 * output column or row must agree at every pixel, also when the scale is not a whole number.
 */
#include "platform/Letterbox.h"
#include <gtest/gtest.h>

TEST(LetterboxTest, PlacesThePictureAsLargeAsFitsAndCentred) {
    struct Case {
        Point output;
        Rect picture;
    };
    // For 1920 x 1080 the height limits: 1080 * 640 / 480 = 1440 wide, leaving bars of (1920 -
    // 1440) / 2 = 240. An odd spare column, as in 321 x 240, goes to the right. An output without
    // area gives an empty picture.
    const Case cases[] = {
        {{640, 480}, {0, 0, 640, 480}},
        {{1280, 960}, {0, 0, 1280, 960}},
        {{1920, 1080}, {240, 0, 1440, 1080}},
        {{800, 800}, {0, 100, 800, 600}},
        {{321, 240}, {0, 0, 320, 240}},
        {{0, 0}, {0, 0, 0, 0}},
        {{-5, 300}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Letterbox(c.output).picture(), c.picture) << c.output.x << " x " << c.output.y;
    }
}

TEST(LetterboxTest, APointerPointsAtThePixelShownUnderIt) {
    // The last two sizes scale unevenly; at 333 wide the picture is shrunk, so some of its columns
    // are not shown at all.
    for (const Point output : {Point{640, 480}, Point{1920, 1080}, Point{1000, 700}, Point{333, 777}}) {
        const Letterbox box(output);
        const Rect& shown = box.picture();
        for (std::int32_t x = shown.x; x < shown.x + shown.width; ++x) {
            const std::int32_t column = box.toPicture({x, shown.y}).x;
            ASSERT_GE(column, 0);
            ASSERT_LT(column, picture::width);
            ASSERT_LE(box.firstColumnShowing(column), x) << output.x << " x " << output.y;
            // A picture column covers the output from its own first column up to just before that
            // of the next.
            ASSERT_GT(box.firstColumnShowing(column + 1), x) << output.x << " x " << output.y;
        }
        for (std::int32_t y = shown.y; y < shown.y + shown.height; ++y) {
            const std::int32_t row = box.toPicture({shown.x, y}).y;
            ASSERT_LE(box.firstRowShowing(row), y);
            ASSERT_GT(box.firstRowShowing(row + 1), y);
        }
        // One past the last column is a valid argument and gives the picture's right edge.
        EXPECT_EQ(box.firstColumnShowing(picture::width), shown.x + shown.width);
        EXPECT_EQ(box.firstRowShowing(picture::height), shown.y + shown.height);
    }
}

TEST(LetterboxTest, APointerOverABarIsOutsideThePicture) {
    const Letterbox box({1920, 1080});
    EXPECT_LT(box.toPicture({0, 500}).x, 0);
    EXPECT_GE(box.toPicture({1919, 500}).x, picture::width);
    EXPECT_EQ(box.toPicture({240, 0}), (Point{0, 0}));
    // The last shown column is 240 + 1440 - 1 = 1679; the next one already belongs to the bar.
    EXPECT_EQ(box.toPicture({1679, 1079}), (Point{639, 479}));
}
