#include "e2e/GameDriver.h"
#include "e2e/ScreenFile.h"
#include "game/TileView.h"
#include "gui/LockButton.h"
#include "hiscores/NewResult.h"
#include "media/FontHandle.h"
#include "puzzle/Board.h"
#include "screens/HiScoreState.h"
#include "screens/MenuState.h"
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The side panel starts where the board's columns end.
constexpr std::int32_t sidePanelLeft = Board::size * TileView::pixels;
constexpr int tableRows = 10;
constexpr Point restingPointer{560, 456};
// Long enough for the three-second fade-in.
constexpr int fadedInFrames = 200;

struct Fields {
    std::string name;
    std::string email;
    std::string country;
};

// Bytes a hiscore file written by the test holds as they are.
bool writable(int c) {
    return c > ' ' && c != '"' && c != '<' && c != '>' && c != '&';
}

// What the name entry holds when one glyph is typed again and again: it takes a character while
// the text measures narrower than the field, so the glyph as often as it fits, and once more.
std::string typedUntilFull(const FontHandle& entry, const Rect& field, char glyph) {
    std::string text;
    while (entry.measure(text) < field.width) {
        text += glyph;
    }
    return text;
}

// The longest text a field of the name entry takes in the glyph the table draws widest.
std::string longestShown(const FontHandle& entry, const Rect& field, const FontHandle& shown) {
    char widest = 0;
    for (int c = 0; c < 256; ++c) {
        const std::string glyph(1, static_cast<char>(c));
        if (writable(c) && entry.measure(glyph) > 0 &&
            shown.measure(glyph) > shown.measure(std::string(1, widest))) {
            widest = glyph.front();
        }
    }
    if (entry.measure(std::string(1, widest)) <= 0) {
        ADD_FAILURE() << "no glyph both fonts draw";
        return {};
    }
    return typedUntilFull(entry, field, widest);
}

// Where a row's texts may be drawn, from the screen's file.
struct Columns {
    Point leftUp;
    std::int32_t step = 0;
    std::int32_t scoreLeft = 0;
    std::int32_t firstLineHeight = 0;
};

class HiScoreTable : public testing::Test {
protected:
    enum class View { local, global };

    // The table of ten entries with these texts, faded in: in the local view ten results entered
    // one after the other, the last one highlighted; in the global view a server's table, every
    // other entry the player's own. fields is asked once the game's data can be read.
    std::vector<std::uint32_t> shown(View view, const std::function<Fields()>& fields,
                                     const std::string& frameName) {
        GameDriver driver;
        for (int frame = 0; frame < 1000 && !driver.screen<MenuState>(); ++frame) {
            EXPECT_TRUE(driver.step());
        }
        EXPECT_NE(driver.screen<MenuState>(), nullptr);
        const Fields texts = fields();
        GameApp& game = driver.game();
        if (view == View::local) {
            for (int entry = 1; entry <= tableRows; ++entry) {
                game.setState(HiScoreState::afterGame(
                    game, NewResult{texts.name, texts.email, texts.country, 1000 * entry, Mode::Easy}));
                driver.step();
            }
        } else {
            std::string top = "<Top100>\r\n";
            for (int entry = 1; entry <= tableRows; ++entry) {
                top += "<Record your=\"" + std::string(entry % 2 == 1 ? "TRUE" : "FALSE") + "\" guid=\"" +
                       std::to_string(entry) + "\" score=\"" + std::to_string(11000 - 1000 * entry) +
                       "\" mode=\"0\" name=\"" + texts.name + "\" email=\"" + texts.email + "\" country=\"" +
                       texts.country + "\" extended_info=\"\"/>\r\n";
            }
            driver.writeFile("config/hiscore_global.xml", top + "</Top100>\r\n");
            game.setState(HiScoreState::fromMenu(game));
            driver.step();
            const Rect button = driver.screen<HiScoreState>()->lockButton("global")->rect();
            driver.click(Point{button.x + button.width / 2, button.y + button.height / 2});
        }
        // The pointer rests below the buttons, out of the table.
        driver.mouse(MouseEventKind::Move, restingPointer);
        driver.steps(fadedInFrames);
        HiScoreState* screen = driver.screen<HiScoreState>();
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_EQ(screen->localView(), view == View::local);
            EXPECT_EQ(screen->rowCount(), static_cast<std::size_t>(tableRows));
            drawn_.clear();
            for (std::size_t row = 0; row < screen->rowCount(); ++row) {
                drawn_.push_back({screen->drawnRowText(row), screen->drawnSecondLine(row)});
            }
        }
        driver.saveFrame(frameName);
        return driver.display().frame();
    }

    // The longest name, e-mail and country the name entry takes, each in the glyph the table
    // draws widest; the columns they must keep to.
    Fields longestFields() {
        const ScreenFile entry("EngineBlossomHS.xml");
        const ScreenFile table("HiScoreState.xml");
        EXPECT_TRUE(entry.loaded());
        EXPECT_TRUE(table.loaded());
        const FontHandle typed(entry.text("text.font"));
        const FontHandle row(table.text("list.font"));
        const FontHandle line(table.text("list.font.emailcountry.gray"));
        columns_ = {table.point("list.leftup"), table.number("list.step"), 0, row.height()};
        columns_.scoreLeft = columns_.leftUp.x + table.number("list.score.displacement");
        const Fields longest{longestShown(typed, entry.rect("name.rect"), row),
                             longestShown(typed, entry.rect("email.rect"), line),
                             longestShown(typed, entry.rect("country.rect"), line)};
        // Uncut, the name alone would reach the score.
        EXPECT_GT(columns_.leftUp.x + row.measure(HiScoreState::rowText(tableRows, longest.name)),
                  columns_.scoreLeft);
        return longest;
    }

    // Every pixel where the table of the longest texts differs from that of one-letter texts lies
    // left of the side panel, and on a row's first line left of the score.
    void expectTheTextsKeptToTheirColumns(const std::vector<std::uint32_t>& longest,
                                          const std::vector<std::uint32_t>& shortest) const {
        ASSERT_EQ(longest.size(), shortest.size());
        int strays = 0;
        std::string first;
        for (std::size_t i = 0; i < longest.size(); ++i) {
            if (longest[i] == shortest[i]) {
                continue;
            }
            const auto x = static_cast<std::int32_t>(i % 640);
            const auto y = static_cast<std::int32_t>(i / 640);
            const std::int32_t fromTop = y - columns_.leftUp.y;
            const bool onFirstLine = fromTop >= 0 && fromTop % columns_.step < columns_.firstLineHeight;
            if (x >= sidePanelLeft || (onFirstLine && x >= columns_.scoreLeft)) {
                if (strays++ == 0) {
                    first = std::to_string(x) + " " + std::to_string(y);
                }
            }
        }
        EXPECT_EQ(strays, 0) << "pixels of the texts outside their columns, the first at " << first;
    }

    // Every drawn text was cut, with the ellipsis where it was cut.
    void expectEveryFieldCut() const {
        ASSERT_EQ(drawn_.size(), static_cast<std::size_t>(tableRows));
        for (const auto& [row, secondLine] : drawn_) {
            EXPECT_TRUE(row.ends_with("...")) << row;
            const std::size_t country = secondLine.find("...");
            EXPECT_NE(country, std::string::npos) << secondLine;
            EXPECT_TRUE(secondLine.ends_with("...") && secondLine.size() - 3 > country) << secondLine;
        }
    }

    Columns columns_;
    // The texts drawn on each row: the row text and the second line.
    std::vector<std::pair<std::string, std::string>> drawn_;
};

TEST_F(HiScoreTable, TheLongestEntriesAreCutToTheirColumnsInTheLocalView) {
    const auto longest = shown(
        View::local, [&] { return longestFields(); }, "e2e_hiscore_local_longest");
    expectEveryFieldCut();
    const auto shortest = shown(
        View::local,
        [] {
            return Fields{"A", "b", "C"};
        },
        "e2e_hiscore_local_short");
    expectTheTextsKeptToTheirColumns(longest, shortest);
}

TEST_F(HiScoreTable, TheLongestEntriesAreCutToTheirColumnsInTheGlobalView) {
    const auto longest = shown(
        View::global, [&] { return longestFields(); }, "e2e_hiscore_global_longest");
    expectEveryFieldCut();
    const auto shortest = shown(
        View::global,
        [] {
            return Fields{"A", "b", "C"};
        },
        "e2e_hiscore_global_short");
    expectTheTextsKeptToTheirColumns(longest, shortest);
}

} // namespace
