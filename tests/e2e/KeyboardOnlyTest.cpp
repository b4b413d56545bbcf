#include "e2e/FramedRound.h"
#include "e2e/GameDriver.h"
#include "game/Engine.h"
#include "game/EngineBlossom.h"
#include "game/EngineBlossomHS.h"
#include "game/EngineConfirmation.h"
#include "game/EngineHelp.h"
#include "game/EnginePlaying.h"
#include "game/GameState.h"
#include "gui/LockButton.h"
#include "gui/TextButton.h"
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreSync.h"
#include "screens/HiScoreState.h"
#include "screens/MenuState.h"
#include <gtest/gtest.h>

namespace {

constexpr int backSpaceKey = 8;
constexpr int returnKey = 13;
constexpr int escapeKey = 27;
constexpr int spaceKey = 32;
constexpr int leftKey = 37;
constexpr int upKey = 38;
constexpr int rightKey = 39;
constexpr int downKey = 40;
constexpr int f1Key = 112;

class KeyboardOnly : public FramedRound {
protected:
    void SetUp() override {
        // Installed with blank tables, so an easy result earns a place.
        const std::filesystem::path config = driver_.folder() / "config";
        if (!std::filesystem::exists(config / "hiscore.xml")) {
            HiScoreSync::writeInstalledFiles(config.string());
        }
    }
    template <typename Condition> bool stepUntil(Condition condition, int frames = 3000) {
        for (int frame = 0; frame < frames && !condition(); ++frame) {
            if (!driver_.step()) {
                return false;
            }
        }
        return condition();
    }
    void press(int code) {
        driver_.key(code);
        driver_.step();
    }
    // The action of the button the layout's focus is on, or "none".
    static std::string focusedAction(const Layout& layout) {
        const auto* focused = dynamic_cast<const Button*>(layout.focused());
        return focused ? focused->action() : "none";
    }
    // Moves the focus down until it is on the button of the action.
    void focusOn(const Layout& layout, const std::string& action) {
        for (std::size_t step = 0; step <= layout.size() && focusedAction(layout) != action; ++step) {
            press(downKey);
        }
        ASSERT_EQ(focusedAction(layout), action);
    }
    // The frame walks to each tile that needs turning and Z turns it.
    void solveWithTheFrame() {
        static constexpr int moveKeys[] = {leftKey, upKey, rightKey, downKey};
        solveByTheFrame([this](Move move) { driver_.key(moveKeys[static_cast<int>(move)]); },
                        [this] { driver_.key('Z'); });
    }
};

} // namespace

// From the start to a second game and back to the menu without the mouse: the focus walks the
// menu, the help and the hiscore screen in reading order and Return or Space presses; the other
// keys keep their meanings.
TEST_F(KeyboardOnly, AWholeRoundFromTheKeyboardAlone) {
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<MenuState>() != nullptr; }));
    const Layout& menu = driver_.screen<MenuState>()->layout();
    EXPECT_EQ(focusedAction(menu), "none");
    press(downKey);
    ASSERT_EQ(focusedAction(menu), "easy");
    EXPECT_TRUE(dynamic_cast<const TextButton*>(menu.focused())->isOver()) << "drawn as under the pointer";
    press(downKey);
    press(upKey);
    ASSERT_EQ(focusedAction(menu), "easy");
    driver_.saveFrame("e2e_menu_focus");
    press(returnKey);
    ASSERT_TRUE(stepUntil([&] { return topScreen<EnginePlaying>() != nullptr; }, 10));
    EXPECT_EQ(driver_.screen<GameState>()->engine().mode(), Mode::Easy);

    // The help: its MORE comes before its OK (same row, left first); BACK and OK on the second page.
    press(f1Key);
    ASSERT_NE(topScreen<EngineHelp>(), nullptr);
    press(downKey);
    press(spaceKey);
    ASSERT_NE(topScreen<EngineHelp>(), nullptr);
    EXPECT_TRUE(topScreen<EngineHelp>()->onKeysPage());
    press(downKey);
    press(downKey);
    // Long enough a rest for OK's tool-tip.
    driver_.steps(30);
    driver_.saveFrame("e2e_help_focus");
    press(returnKey);
    ASSERT_NE(topScreen<EnginePlaying>(), nullptr) << "OK closed the help";
    EXPECT_FALSE(topScreen<EnginePlaying>()->keyboardCursor().has_value())
        << "the help's arrows did not reach the board";

    solveWithTheFrame();
    ASSERT_TRUE(stepUntil([&] { return topScreen<EngineBlossomHS>() != nullptr; }));
    for (const char c : std::string("KEYZ")) {
        driver_.type(c);
        driver_.step();
    }
    press(backSpaceKey);
    driver_.type('S');
    driver_.step();
    EXPECT_EQ(topScreen<EngineBlossomHS>()->text(EngineBlossomHS::nameField), "KEYS");
    press(returnKey);
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<HiScoreState>() != nullptr; }, 10));

    HiScoreState& table = *driver_.screen<HiScoreState>();
    EXPECT_EQ(table.newPosition(), std::optional<std::size_t>(0));
    EXPECT_TRUE(table.highlighted(0));
    EXPECT_EQ(table.shownList()[0]->name, "KEYS");
    focusOn(table.layout(), "normal");
    press(returnKey);
    EXPECT_EQ(table.modeShown(), Mode::Normal);
    EXPECT_TRUE(table.lockButton("normal")->isPressed());
    EXPECT_FALSE(table.lockButton("easy")->isPressed());
    driver_.saveFrame("e2e_hiscore_focus");
    focusOn(table.layout(), "menu");
    press(spaceKey);
    ASSERT_TRUE(stepUntil([&] { return topScreen<EnginePlaying>() != nullptr; }, 10));
    EXPECT_EQ(driver_.screen<GameState>()->engine().mode(), Mode::Easy) << "after a record, a new game";

    press(escapeKey);
    ASSERT_NE(topScreen<EngineConfirmation>(), nullptr);
    press('Y');
    ASSERT_TRUE(stepUntil([&] { return driver_.screen<MenuState>() != nullptr; }, 10));
}
