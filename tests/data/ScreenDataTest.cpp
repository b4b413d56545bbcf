/*
 * Checks that the screen documents, layouts, fonts and pictures of the game data agree with one
 * another, so that an edit to one which covers text, cuts off input or shifts a button from its
 * painted plate fails a test. Tests typically load documents through the fixture, turn attributes
 * into rectangles, and compare these with each other, with measured text or with pixels. Document
 * rectangles are in screen coordinates: for an overlay's picture the overlay's top-left is
 * subtracted before a pixel is read, while the "menu" and "back" pictures are read at screen
 * coordinates directly. ASSERT guards come before lines that would dereference a null or divide up
 * an empty result.
 */
#include "2d/Surface.h"
#include "GameDataFixture.h"
#include "application/GameApp.h"
#include "game/Engine.h"
#include "io/Values.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "media/FontData.h"
#include "media/FontHandle.h"
#include "media/Image.h"
#include "screens/HiScoreState.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What a player can type into a name-entry field: printable ASCII but the double quote, and the
// Latin-1 letters and signs.
const std::string typeable = [] {
    // The counter is an int because a char could not pass 0xff and end the loop. The result holds
    // 190 characters: 94 from 0x20 to 0x7e without the quote, and 96 from 0xa0 to 0xff. The
    // control codes 0x7f to 0x9f stay out, which the menu test relies on for its bullet.
    std::string characters;
    for (int code = 0x20; code <= 0xff; ++code) {
        if ((code < 0x7f && code != '"') || code >= 0xa0) {
            characters += static_cast<char>(code);
        }
    }
    return characters;
}();

// The tool-tip box fills this many rows right above the pointer.
constexpr int tipRows = 15;

// The copper of panel borders and field frames, apart from the dark plates and backdrop traces.
bool isCopperEdge(const Colour& c) {
    // The key colour is ruled out first, so a transparent pixel never counts as frame whatever its
    // brightness.
    return !isKey(c) && luminance(c) >= 70 && c.red > c.blue;
}

std::string lowered(std::string text) {
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which Latin-1 letters have where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Right and bottom edges are exclusive, so rectangles that merely touch do not overlap: x 0 with
// width 10 and x 10 give 10 < 10, which is false.
bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Shared edges are allowed, so a rectangle is inside itself.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

std::string describe(const Rect& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

class ScreenDataTest : public GameDataFixture {
protected:
    // A malformed attribute is reported with EXPECT, not ASSERT, because ASSERT returns without a
    // value and cannot be used in a function that returns one. The test therefore carries on after
    // such a failure.
    Rect rectOf(const DataElement& element, const std::string& key) {
        Rect rect;
        EXPECT_TRUE(values::toRect(element.attribute(key), rect)) << element.name() << " " << key;
        return rect;
    }

    // Where an overlay's picture lies on the screen: its top-left from the screen file, its size
    // from its animation.
    Rect overlayRect(const DataElement& screen, const std::string& positionKey,
                     const std::string& animation) {
        Point at;
        EXPECT_TRUE(values::toPoint(screen.attribute(positionKey), at)) << screen.name();
        AnimationPlayer player(animation);
        return {at.x, at.y, player.resource()->frameWidth(), player.resource()->frameHeight()};
    }

    // The caller supplies the player so that it is still in scope while the returned pointer is
    // used; a player local to this function would be gone by then. Callers check the result for
    // null before reading pixels.
    static const Surface* firstFrame(const std::string& animation, AnimationPlayer& player) {
        player = animation;
        return player.resource()->picture().frameSurface(0);
    }
};

TEST_F(ScreenDataTest, TheTallyStaysReadableWhileTheNameEntryIsOpen) {
    const auto tally = document("EngineBlossom.xml");
    const auto entry = document("EngineBlossomHS.xml");
    ASSERT_NE(tally, nullptr);
    ASSERT_NE(entry, nullptr);
    const Rect tallyPanel = overlayRect(*tally, "window.left.top", tally->attribute("background"));
    const Rect entryPanel = overlayRect(*entry, "animation.left.top", entry->attribute("animation"));
    EXPECT_FALSE(overlap(tallyPanel, entryPanel))
        << "tally " << describe(tallyPanel) << ", entry " << describe(entryPanel);
    for (const char* line :
         {"congratulations", "bonus.layout", "bonus.rotation", "bonus.time", "totalscore"}) {
        const Rect text = rectOf(*tally, line);
        EXPECT_TRUE(inside(text, tallyPanel)) << line << " " << describe(text);
        // Follows from the two checks before it when both hold, but if the panels do overlap this
        // names the lines that get covered.
        EXPECT_FALSE(overlap(text, entryPanel)) << line << " " << describe(text);
    }
    for (const char* field : {"name.rect", "email.rect", "country.rect"}) {
        EXPECT_TRUE(inside(rectOf(*entry, field), entryPanel)) << field;
    }
    const auto layout = document("EngineBlossomHS.lay");
    ASSERT_NE(layout, nullptr);
    for (const auto& button : layout->children()) {
        EXPECT_TRUE(inside(rectOf(*button, "rect"), entryPanel)) << button->attribute("action");
    }
    for (const Rect& panel : {tallyPanel, entryPanel}) {
        EXPECT_TRUE(inside(panel, Rect{0, 0, 640, 480})) << describe(panel);
    }
}

// Ties three things together: the field's width in the document, the widths of the font's glyphs,
// and the frame painted in the panel picture. Changing any one of them can break the others.
TEST_F(ScreenDataTest, EntryFieldsHoldThirtyTwoAverageCharactersAndKeepWhatTheyAcceptOnTheField) {
    const auto entry = document("EngineBlossomHS.xml");
    ASSERT_NE(entry, nullptr);
    FontHandle font(entry->attribute("text.font"));
    ASSERT_GT(font.height(), 0);
    std::int32_t widest = 0;
    for (char c : typeable) {
        widest = std::max(widest, font.measure(std::string(1, c)));
    }
    // The whole set is measured as one string and divided as doubles, so no fraction is lost. A
    // total of 1710 pixels over 190 characters gives 9.0, and a field would then need at least 288
    // pixels.
    const double average = static_cast<double>(font.measure(typeable)) / static_cast<double>(typeable.size());
    const std::int32_t caret = font.measure("_");
    AnimationPlayer panelPlayer;
    const Surface* panel = firstFrame(entry->attribute("animation"), panelPlayer);
    ASSERT_NE(panel, nullptr);
    Point panelAt;
    ASSERT_TRUE(values::toPoint(entry->attribute("animation.left.top"), panelAt));

    for (const char* key : {"name.rect", "email.rect", "country.rect"}) {
        const Rect field = rectOf(*entry, key);
        EXPECT_GE(field.width, 32 * average) << key << ": " << field.width / average << " average characters";
        // The rule takes a character while the text is narrower than the field.
        for (const std::string typed : {"ada.tester@example.com", "ada.lovelace.tester@examples.com"}) {
            std::string taken;
            for (char c : typed) {
                // The width is tested before the character is added, so the last one may stick
                // out: in a field of 200, text of 199 still takes a character. Once one is refused
                // the text stops growing and the rest are refused too, leaving a prefix of what
                // was typed. The second address is exactly 32 characters long.
                if (font.measure(taken) < field.width) {
                    taken += c;
                }
            }
            EXPECT_EQ(taken, typed) << key;
        }
        // The longest text taken and the caret after it end before the field's painted frame.
        const std::int32_t row = field.y + field.height / 2 - panelAt.y;
        // The scan starts at the field's left edge in the picture's own coordinates and walks
        // right along the field's middle row, so copper inside the field would also end it.
        std::int32_t frame = field.x - panelAt.x;
        while (frame < panel->width() && !isCopperEdge(panel->readPixel(frame, row))) {
            ++frame;
        }
        ASSERT_LT(frame, panel->width()) << key << ": no frame right of the field";
        // Text just short of the field's width can still gain the widest character, and the caret
        // follows it. With a field at x 100 and width 200, a widest glyph of 14 and a caret of 8,
        // the frame must not start before 322.
        EXPECT_LE(field.x + field.width + widest + caret, panelAt.x + frame) << key;
    }
}

// Compares each button's rectangle with the plate painted in the background, then the bullet's
// glyph in the normal font with the one in the mouse-over font.
TEST_F(ScreenDataTest, EveryMenuEntryIsItsWholePlateAndItsBulletLightsWithItsCaption) {
    const auto menu = document("MenuState.xml");
    ASSERT_NE(menu, nullptr);
    AnimationPlayer backgroundPlayer;
    const Surface* background = firstFrame("menu", backgroundPlayer);
    ASSERT_NE(background, nullptr);
    int entries = 0;
    for (const auto& child : menu->children()) {
        if (child->name() != "TextButton") {
            continue;
        }
        ++entries;
        const Rect button = rectOf(*child, "rect");
        const std::string text = child->attribute("text");
        // From the middle of the entry outwards to the plate's copper frame, in the four
        // directions: the frame lies within the button, so every pixel of the plate is the button.
        const Point centre{button.x + button.width / 2, button.y + button.height / 2};
        const Point steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const Point step : steps) {
            Point at = centre;
            // The bounds end the walk if there is no copper on the way; the position is then just
            // off the screen, which fails the check below for a button that lies on the screen.
            while (at.x >= 0 && at.y >= 0 && at.x < 640 && at.y < 480 &&
                   !isCopperEdge(background->readPixel(at.x, at.y))) {
                at = {at.x + step.x, at.y + step.y};
            }
            // Stricter than inside(): the frame must be at least one pixel within the button's
            // edges. For x 200 and width 240 it may lie from 201 to 438.
            EXPECT_TRUE(at.x > button.x && at.x < button.x + button.width - 1 && at.y > button.y &&
                        at.y < button.y + button.height - 1)
                << text << ": plate frame at " << at.x << " " << at.y << " outside " << describe(button);
        }
        // The caption starts with the bullet, a glyph of both fonts that looks different in each.
        ASSERT_FALSE(text.empty());
        // The bullet must be a byte that names cannot contain, so it has to come from outside the
        // typeable set.
        EXPECT_EQ(typeable.find(text.front()), std::string::npos) << text << " starts without its bullet";
        // Unsigned, so that a byte from 0x80 up gives a glyph number of 128 or more instead of a
        // negative one.
        const auto bullet = static_cast<std::uint8_t>(text.front());
        FontHandle normal(child->attribute("font_normal"));
        FontHandle over(child->attribute("font_over"));
        const Surface* rest = normal.resource()->glyphSurface(bullet);
        const Surface* lit = over.resource()->glyphSurface(bullet);
        ASSERT_NE(rest, nullptr) << text;
        ASSERT_NE(lit, nullptr) << text;
        // Equal widths let the loop below use one width for both surfaces; heights may differ, so
        // only the rows they share are compared.
        ASSERT_EQ(rest->width(), lit->width());
        int differing = 0;
        for (std::int32_t y = 0; y < std::min(rest->height(), lit->height()); ++y) {
            for (std::int32_t x = 0; x < rest->width(); ++x) {
                differing += rest->readPixel(x, y) == lit->readPixel(x, y) ? 0 : 1;
            }
        }
        EXPECT_GT(differing, 40) << text << ": the bullet does not light up";
    }
    // Also catches a menu without any TextButton, for which the loop above would check nothing.
    EXPECT_EQ(entries, 6);
}

TEST_F(ScreenDataTest, TheCursorLeavesTheRowsOfToolTipsFreeAndPointsAtTheHotSpot) {
    AnimationPlayer cursor("cursor");
    const Image& picture = cursor.resource()->picture();
    // Without a frame the loop would not run and the test would pass unchecked.
    ASSERT_GT(picture.frameCount(), 0u);
    const int hot = GameApp::cursorHotSpot;
    for (std::size_t i = 0; i < picture.frameCount(); ++i) {
        const Surface* frame = picture.frameSurface(i);
        ASSERT_NE(frame, nullptr);
        ASSERT_GT(frame->width(), hot);
        ASSERT_GT(frame->height(), hot);
        int drawnInTipRows = 0;
        // Covers the rows right above the hot spot and excludes its own row: a hot spot of 20
        // would mean rows 5 to 19.
        for (std::int32_t y = hot - tipRows; y < hot; ++y) {
            for (std::int32_t x = 0; x < frame->width(); ++x) {
                drawnInTipRows += isKey(frame->readPixel(x, y)) ? 0 : 1;
            }
        }
        EXPECT_EQ(drawnInTipRows, 0) << "frame " << i;
        EXPECT_FALSE(isKey(frame->readPixel(hot, hot))) << "frame " << i << ": nothing at the pointer";
        EXPECT_FALSE(isKey(frame->readPixel(hot + 3, hot + 6))) << "frame " << i << ": no arrow below it";
    }
}

// Both help pages are placed by the same top-left, so one offset serves for both pictures, each
// checked against its own layout.
TEST_F(ScreenDataTest, NoHelpPagesTextReachesIntoItsButtons) {
    const auto help = document("EngineHelp.xml");
    ASSERT_NE(help, nullptr);
    Point at;
    ASSERT_TRUE(values::toPoint(help->attribute("animation.left.top"), at));
    // Text, key names and their copper boxes are bright; the panel under the buttons is dark.
    constexpr int brightest = 80;
    for (auto [pictureKey, layoutName] :
         {std::pair{"animation", "EngineHelp.lay"}, std::pair{"keys.animation", "EngineHelpKeys.lay"}}) {
        AnimationPlayer player;
        const Surface* page = firstFrame(help->attribute(pictureKey), player);
        ASSERT_NE(page, nullptr) << pictureKey;
        const auto layout = document(layoutName);
        ASSERT_NE(layout, nullptr) << layoutName;
        ASSERT_FALSE(layout->children().empty()) << layoutName;
        for (const auto& button : layout->children()) {
            const Rect rect = rectOf(*button, "rect");
            int bright = 0;
            for (std::int32_t y = rect.y; y < rect.y + rect.height; ++y) {
                for (std::int32_t x = rect.x; x < rect.x + rect.width; ++x) {
                    // Buttons are in screen coordinates: with the page at 40 30, the button pixel
                    // 400 420 is read at 360 390.
                    const Colour c = page->readPixel(x - at.x, y - at.y);
                    // The conditional applies to the whole condition. A luminance of exactly 80
                    // still passes, and a single brighter pixel fails the button.
                    bright += !isKey(c) && luminance(c) > brightest ? 1 : 0;
                }
            }
            EXPECT_EQ(bright, 0) << layoutName << " " << button->attribute("action") << " " << describe(rect);
        }
    }
}

TEST_F(ScreenDataTest, TheSidePanelNamesEveryModeInItsFrameClearOfTheOtherFieldsAndButtons) {
    const auto engine = document("Engine.xml");
    ASSERT_NE(engine, nullptr);
    const Rect box = rectOf(*engine, "mode.rect");
    // The side panel is the rightmost 160 columns of the 640 by 480 screen, x 480 to 639.
    EXPECT_TRUE(inside(box, Rect{480, 0, 160, 480})) << describe(box);
    FontHandle font(engine->attribute("mode.font"));
    ASSERT_GT(font.height(), 0);
    EXPECT_LE(font.height(), box.height);
    // The modes are listed by hand, so a new one is measured only once it is added here.
    for (const Mode mode : {Mode::Easy, Mode::Normal, Mode::Hard, Mode::Expert}) {
        EXPECT_LE(font.measure(Engine::modeText(mode)), box.width) << Engine::modeText(mode);
    }
    for (const char* other : {"joined.rect", "score.rect", "time.rect"}) {
        EXPECT_FALSE(overlap(box, rectOf(*engine, other))) << other;
    }
    for (const char* layoutName : {"EnginePlaying.lay", "EngineGiveup.lay", "EngineBlossom.lay"}) {
        const auto layout = document(layoutName);
        ASSERT_NE(layout, nullptr) << layoutName;
        for (const auto& button : layout->children()) {
            EXPECT_FALSE(overlap(box, rectOf(*button, "rect")))
                << layoutName << " " << button->attribute("action");
        }
    }
    // The box painted on the panel is the rectangle: its copper frame on the rectangle's edges.
    AnimationPlayer backPlayer;
    const Surface* back = firstFrame("back", backPlayer);
    ASSERT_NE(back, nullptr);
    const std::int32_t row = box.y + box.height / 2;
    // Walks from the middle of the box first left, then right, to the nearest copper pixel in its
    // middle row.
    for (const std::int32_t step : {-1, 1}) {
        std::int32_t x = box.x + box.width / 2;
        while (x >= 0 && x < 640 && !isCopperEdge(back->readPixel(x, row))) {
            x += step;
        }
        // The right edge is the last column that belongs to the box: x 500 with width 120 gives
        // 619, and the tolerance below then accepts 618 to 620.
        const std::int32_t edge = step < 0 ? box.x : box.x + box.width - 1;
        EXPECT_LE(std::abs(x - edge), 1) << "frame at " << x << ", rectangle's edge at " << edge;
    }
}

TEST_F(ScreenDataTest, TheHiscoreScreensWayOutSaysWhereItLeadsInEachCase) {
    const auto layout = document("hiscore.lay");
    ASSERT_NE(layout, nullptr);
    // Maps a group's name to its one button. The pointers refer to elements of the document that
    // layout holds, so layout has to outlive them.
    std::map<std::string, const DataElement*> wayOut;
    for (const auto& child : layout->children()) {
        if (child->name() == "Button") {
            // A button directly under the root belongs to neither group, so the way to the menu
            // must not be there.
            EXPECT_NE(child->attribute("action"), "menu") << "a way out shown in both cases";
        }
        if (child->name() != HiScoreState::fromMenuGroup && child->name() != HiScoreState::afterGameGroup) {
            continue;
        }
        ASSERT_EQ(child->children().size(), 1u) << child->name();
        const DataElement& button = *child->children().front();
        EXPECT_EQ(button.name(), "Button");
        EXPECT_EQ(button.attribute("action"), "menu");
        wayOut[child->name()] = &button;
    }
    // Only the two group names can become keys, so a size of 2 means both were found. Otherwise
    // operator[] below would insert a null pointer and dereference it.
    ASSERT_EQ(wayOut.size(), 2u);
    const DataElement& toMenu = *wayOut[HiScoreState::fromMenuGroup];
    const DataElement& toGame = *wayOut[HiScoreState::afterGameGroup];
    // Compared as text, so the two rectangles must be written alike and not just hold equal
    // numbers.
    EXPECT_EQ(toMenu.attribute("rect"), toGame.attribute("rect"));
    EXPECT_NE(toMenu.attribute("normal_anim"), toGame.attribute("normal_anim"));
    // Lowered first, so the hint may capitalise the word as it likes.
    EXPECT_NE(lowered(toMenu.attribute("hint")).find("menu"), std::string::npos) << toMenu.attribute("hint");
    EXPECT_NE(lowered(toGame.attribute("hint")).find("new game"), std::string::npos)
        << toGame.attribute("hint");
}

} // namespace
