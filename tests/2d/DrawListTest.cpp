/*
 * Checks that comparing two draw lists yields the rectangles where their drawing differs. The
 * helpers build lists that open with a clear of the whole screen and use colour 1 unless a case
 * gives another, so two lists differ just in the operations a case names. The newer list is asked
 * about the older one.
 */
#include "2d/DrawList.h"
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {
constexpr Rect screen{0, 0, 640, 480};

DrawList list(std::initializer_list<DrawList::Op> ops) {
    DrawList result;
    result.add(DrawList::Op::clear(screen));
    for (const DrawList::Op& op : ops) {
        result.add(op);
    }
    return result;
}

DrawList::Op fill(Rect rect, std::uint32_t colour = 1) {
    return DrawList::Op::fill(rect, colour);
}
} // namespace

TEST(DrawListTest, ListsThatDrawAlikeChangeNothing) {
    const DrawList before = list({fill({0, 0, 10, 10}), fill({20, 20, 5, 5})});
    const DrawList now = list({fill({0, 0, 10, 10}), fill({20, 20, 5, 5})});
    EXPECT_TRUE(now.changesSince(before).empty());
    EXPECT_TRUE(now.startsAfresh());
    // This list lacks the opening clear that list() adds, so it does not count as starting afresh.
    DrawList unstarted;
    unstarted.add(fill({0, 0, 1, 1}));
    EXPECT_FALSE(unstarted.startsAfresh());
}

TEST(DrawListTest, AChangedOperationChangesWhereItWasAndWhereItIs) {
    struct Case {
        const char* name;
        DrawList before;
        DrawList now;
        std::vector<Rect> changes;
    };
    // Rectangles are x, y, width, height. The moved fill covered x 10 to 14 and now covers 12 to
    // 16, so both places join into {10, 10, 6, 4}; the recoloured fills lie apart and stay two
    // rectangles.
    const Case cases[] = {
        {"moved",
         list({fill({0, 0, 640, 480}), fill({10, 10, 4, 4}), fill({300, 300, 2, 2})}),
         list({fill({0, 0, 640, 480}), fill({12, 10, 4, 4}), fill({300, 300, 2, 2})}),
         {{10, 10, 6, 4}}},
        {"recoloured in two places apart",
         list({fill({0, 0, 8, 8}), fill({50, 50, 8, 8}), fill({100, 100, 8, 8})}),
         list({fill({0, 0, 8, 8}, 2), fill({50, 50, 8, 8}), fill({100, 100, 8, 8}, 2)}),
         {{0, 0, 8, 8}, {100, 100, 8, 8}}},
        {"one more",
         list({fill({0, 0, 8, 8}), fill({100, 100, 8, 8})}),
         list({fill({0, 0, 8, 8}), fill({40, 40, 8, 8}), fill({100, 100, 8, 8})}),
         {{40, 40, 8, 8}}},
        {"one gone",
         list({fill({0, 0, 8, 8}), fill({40, 40, 8, 8}), fill({100, 100, 8, 8})}),
         list({fill({0, 0, 8, 8}), fill({100, 100, 8, 8})}),
         {{40, 40, 8, 8}}},
        {"the same drawn in another order",
         list({fill({0, 0, 8, 8}, 1), fill({4, 4, 8, 8}, 2)}),
         list({fill({4, 4, 8, 8}, 2), fill({0, 0, 8, 8}, 1)}),
         {{0, 0, 12, 12}}},
        {"other text in the same place",
         list({DrawList::Op::systemText({0, 0, 12, 8}, 0, 0, "ab")}),
         list({DrawList::Op::systemText({0, 0, 12, 8}, 0, 0, "ac")}),
         {{0, 0, 12, 8}}},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(c.now.changesSince(c.before), ::testing::UnorderedElementsAreArray(c.changes)) << c.name;
    }
}

TEST(DrawListTest, ChangesAllOverGoAsOneRectangle) {
    DrawList before = list({});
    DrawList now = list({});
    for (std::int32_t i = 0; i < 40; ++i) {
        before.add(fill({i * 15, i * 10, 2, 2}, 1));
        now.add(fill({i * 15, i * 10, 2, 2}, 2));
    }
    // The last fill starts at 39 * 15 = 585 across and 39 * 10 = 390 down and is 2 by 2, hence 587
    // by 392.
    EXPECT_EQ(now.changesSince(before), (std::vector<Rect>{{0, 0, 587, 392}}));

    DrawList many = list({});
    for (std::int32_t i = 0; i < 5000; ++i) {
        many.add(fill({i % 600, i % 400, 1, 1}, 3));
    }
    // The new fills reach x 599 and y 399, and the old ones end inside that area.
    EXPECT_EQ(many.changesSince(before), (std::vector<Rect>{{0, 0, 600, 400}}));
}
