/*
 * Checks how text becomes integers, floats, booleans, characters, rectangles and points, and how
 * numbers and booleans are written back. The scalar readers report no error: unusable text gives
 * zero, false or a null character. The rectangle and point readers return success apart from the
 * fields they store, so those tests first fill the object with a marker number that shows which
 * fields were left alone.
 */
#include "io/Values.h"
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(Values, IntegersFollowAtoiAndSaturate) {
    const struct {
        const char* text;
        std::int32_t value;
    } cases[] = {
        {"12abc", 12},
        {"abc", 0},
        {"-7", -7},
        {"+8", 8},
        {" \t\n42", 42},
        {"", 0},
        {"-", 0},
        {"- 3", 0},
        {"3 4", 3},
        {"0x10", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
        {"-99999999999999999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values::toInt(c.text), c.value) << c.text;
    }
}

TEST(Values, RealsFollowStrtodNarrowedToFloat) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"0.5", 0.5f}, {"1e2", 100.0f}, {"-2.25x", -2.25f}, {" 3", 3.0f},
        {"abc", 0.0f}, {"", 0.0f},      {".5", 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(values::toReal(c.text), c.value) << c.text;
    }
    // Magnitudes beyond float turn into infinity with the sign kept, although a double could hold
    // 1e39. 1e-60 lies below the smallest float and becomes zero.
    EXPECT_EQ(values::toReal("1e39"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(values::toReal("-1e300"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(values::toReal("1e-60"), 0.0f);
}

TEST(Values, BooleansAreTrueOnlyForThreeExactTexts) {
    for (const char* text : {"TRUE", "true", "1"}) {
        EXPECT_TRUE(values::toBool(text)) << text;
    }
    for (const char* text : {"True", "yes", " TRUE", "TRUE ", "", "0", "FALSE", "11"}) {
        EXPECT_FALSE(values::toBool(text)) << text;
    }
}

TEST(Values, CharacterIsTheFirstByte) {
    EXPECT_EQ(values::toChar("xyz"), 'x');
    EXPECT_EQ(values::toChar(""), '\0');
}

TEST(Values, RectanglesStoreWhatWasReadAndSucceedOnlyWhenComplete) {
    Rect rect{9, 9, 9, 9};
    EXPECT_TRUE(values::toRect(" 10 -20\t30\n40 extra", rect));
    EXPECT_EQ(rect, (Rect{10, -20, 30, 40}));

    rect = {9, 9, 9, 9};
    EXPECT_FALSE(values::toRect("1 2 3", rect));
    EXPECT_EQ(rect, (Rect{1, 2, 3, 9}));

    rect = {9, 9, 9, 9};
    // The comma is not a separator: 1 is stored, the second read stops at the comma, and the three
    // remaining fields keep their 9.
    EXPECT_FALSE(values::toRect("1,2 3 4", rect));
    EXPECT_EQ(rect, (Rect{1, 9, 9, 9}));

    rect = {9, 9, 9, 9};
    EXPECT_FALSE(values::toRect("", rect));
    EXPECT_EQ(rect, (Rect{9, 9, 9, 9}));

    // A minus sign can start the next number without a space, so "1-2" gives 1 and -2. The last
    // number saturates, which still counts as read.
    EXPECT_TRUE(values::toRect("1-2 3 99999999999", rect));
    EXPECT_EQ(rect, (Rect{1, -2, 3, 2147483647}));
}

TEST(Values, PointsReadTwoIntegers) {
    Point point{5, 5};
    EXPECT_TRUE(values::toPoint("1 2", point));
    EXPECT_EQ(point, (Point{1, 2}));
    point = {5, 5};
    EXPECT_FALSE(values::toPoint("7", point));
    EXPECT_EQ(point, (Point{7, 5}));
}

TEST(Values, WrittenFormsReadBack) {
    EXPECT_EQ(values::fromBool(true), "TRUE");
    EXPECT_EQ(values::fromBool(false), "FALSE");
    for (bool value : {true, false}) {
        EXPECT_EQ(values::toBool(values::fromBool(value)), value);
    }
    for (std::int32_t value : {0, -7, 1200, std::numeric_limits<std::int32_t>::min(), 2147483647}) {
        EXPECT_EQ(values::toInt(values::fromInt(value)), value);
    }
    EXPECT_EQ(values::fromInt(-7), "-7");
    EXPECT_EQ(values::fromReal(0.5f), "0.5");
    EXPECT_EQ(values::fromReal(100.0f), "100");
    // Six significant digits: precision may be lost.
    EXPECT_EQ(values::fromReal(3.14159265f), "3.14159");
    // Text such as 1.23457e+06 reads back as 1234570 instead of 1234567, so the round trip below
    // uses 0.25, which fits in six digits.
    EXPECT_EQ(values::fromReal(1234567.0f), "1.23457e+06");
    EXPECT_EQ(values::toReal(values::fromReal(0.25f)), 0.25f);
}
