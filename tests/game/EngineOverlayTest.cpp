/*
 * Covers the screens that lie over a level, the confirmation question and the help: which files a
 * question reads, what answers it and where the answer leads. Files are written before the overlay
 * opens, as it takes its keys, position and buttons from them. The engine's screen count tells the
 * outcome: 2 while the overlay is open, 1 once it has closed over the level. Confirming the menu
 * question changes the game's state instead, so those tests end by looking for MenuState and leave
 * the engine alone afterwards.
 */
#include "game/EngineConfirmation.h"
#include "game/EngineFixture.h"
#include "game/EngineHelp.h"
#include "screens/MenuState.h"

namespace {

class EngineOverlayTest : public EngineFixture {};

TEST_F(EngineOverlayTest, TheTextChoosesTheConfirmationsFiles) {
    EXPECT_EQ(EngineConfirmation::baseName("menu"), "EngineConfirmationMenu");
    EXPECT_EQ(EngineConfirmation::baseName("exit"), "EngineConfirmationExit");
    EXPECT_EQ(EngineConfirmation::baseName("restart"), "EngineConfirmationRestart");
    EXPECT_EQ(EngineConfirmation::baseName("other"), "");
    // The nested element has a yes.key of its own, which must not replace the one on the root: the
    // key stays Y, not Z.
    writeFile("config/EngineConfirmationMenu.xml",
              "<EngineConfirmation yes.key=\"Y\" no.key=\"N\" animation=\"ask\" animation.left.top=\"5 6\">\n"
              "<Ignored yes.key=\"Z\"/>\n</EngineConfirmation>\n");
    writeFile("config/EngineConfirmationExit.xml",
              "<EngineConfirmation yes.key=\"Return\" no.key=\"Escape\"/>\n");
    Engine& engine = startGame(Mode::Easy);
    engine.push(std::make_unique<EngineConfirmation>(engine, game(), "menu"));
    EngineConfirmation& menu = *top<EngineConfirmation>();
    EXPECT_EQ(menu.yesKey(), "Y");
    EXPECT_EQ(menu.noKey(), "N");
    EXPECT_EQ(menu.animationPosition(), (Point{5, 6}));
    EXPECT_NE(menu.animation(), nullptr);
    // Lies over the first question, so top() now gives this one, with keys from its own file.
    engine.push(std::make_unique<EngineConfirmation>(engine, game(), "exit"));
    EXPECT_EQ(top<EngineConfirmation>()->yesKey(), "Return");
    EXPECT_EQ(top<EngineConfirmation>()->noKey(), "Escape");
}

TEST_F(EngineOverlayTest, TheNoKeyDeclinesAndOtherKeysDoNothing) {
    writeFile("config/EngineConfirmationMenu.xml", "<EngineConfirmation yes.key=\"Y\" no.key=\"N\"/>\n");
    Engine& engine = startGame(Mode::Easy);
    key("M");
    // Escape opened a question in the level, but here the file names N as the no key, so Escape
    // neither declines nor opens another.
    key("Escape");
    key("Space");
    EXPECT_EQ(engine.screenCount(), 2u);
    key("N");
    EXPECT_EQ(engine.screenCount(), 1u);
    EXPECT_NE(top<EnginePlaying>(), nullptr);
}

TEST_F(EngineOverlayTest, ConfirmingTheMenuQuestionEndsTheGameForTheMenu) {
    writeFile("config/EngineConfirmationMenu.xml", "<EngineConfirmation yes.key=\"Y\" no.key=\"N\"/>\n");
    startGame(Mode::Easy);
    key("M");
    key("Y");
    EXPECT_NE(state<MenuState>(), nullptr);
}

TEST_F(EngineOverlayTest, TheYesActionConfirmsAndEveryOtherActionDeclines) {
    Engine& engine = startGame(Mode::Easy);
    // The match is exact: an empty action and "YES" in capitals decline just as "no" does.
    for (const char* other : {"no", "", "menu", "YES"}) {
        key("M");
        engine.top().onAction(other);
        EXPECT_EQ(engine.screenCount(), 1u) << other;
    }
    key("M");
    engine.top().onAction("yes");
    EXPECT_NE(state<MenuState>(), nullptr);
}

TEST_F(EngineOverlayTest, ConfirmingExitEndsTheProgram) {
    writeFile("config/EngineConfirmationExit.xml", "<EngineConfirmation yes.key=\"Y\" no.key=\"N\"/>\n");
    startGame(Mode::Easy);
    key("Q");
    // The Q key only asks; the program is told to quit by the answer.
    EXPECT_FALSE(application().quitRequested());
    key("Y");
    EXPECT_TRUE(application().quitRequested());
}

TEST_F(EngineOverlayTest, AQuestionWhoseYesAndNoKeysAreEqualConfirms) {
    writeFile("config/EngineConfirmationMenu.xml",
              "<EngineConfirmation yes.key=\"Return\" no.key=\"Return\"/>\n");
    startGame(Mode::Easy);
    // Escape asks the menu question, and Return is then both of its keys. Yes has to win, or the
    // question could not be confirmed by its key.
    key("Escape");
    key("Return");
    EXPECT_NE(state<MenuState>(), nullptr);
}

TEST_F(EngineOverlayTest, WithoutItsFileOnlyTheButtonsAnswer) {
    Engine& engine = startGame(Mode::Easy);
    key("M");
    EXPECT_EQ(top<EngineConfirmation>()->yesKey(), "");
    for (const char* any : {"Escape", "Return", "Y", "N"}) {
        key(any);
    }
    // None of the four keys closed the question or opened another over it.
    EXPECT_EQ(engine.screenCount(), 2u);
}

TEST_F(EngineOverlayTest, HelpClosesWithEscapeOrOk) {
    writeFile("config/EngineHelp.xml", "<EngineHelp animation=\"help\" animation.left.top=\"40 50\"/>\n");
    Engine& engine = startGame(Mode::Easy);
    key("F1");
    EngineHelp* help = top<EngineHelp>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->animationPosition(), (Point{40, 50}));
    // Frames reach the overlay while it is on top, so its animation runs from 0 to 0.5.
    update(0.5f);
    EXPECT_FLOAT_EQ(help->animation()->time(), 0.5f);
    // F1 must not stack a second help, and M must not reach the level beneath; either would change
    // the count checked below.
    for (const char* other : {"F1", "M", "Return", "Space"}) {
        key(other);
    }
    help->onAction("close");
    EXPECT_EQ(engine.screenCount(), 2u);
    key("Escape");
    EXPECT_EQ(engine.screenCount(), 1u);
    key("F1");
    engine.top().onAction("ok");
    EXPECT_EQ(engine.screenCount(), 1u);
}

// The question's buttons from the keyboard, in reading order (yes is left of no here, though
// made second); its own keys keep their meanings.
TEST_F(EngineOverlayTest, TheArrowsAndReturnOrSpaceAnswerTheQuestionByItsButtons) {
    writeFile("config/EngineConfirmationMenu.xml", "<EngineConfirmation yes.key=\"Y\" no.key=\"Escape\"/>\n");
    // "No" stands at x = 300 and comes first in the file, "yes" at x = 100 comes second, so going
    // by the file's order would focus the wrong one.
    writeFile("data/EngineConfirmationMenu.lay",
              "<Window>\n<Button rect=\"300 200 80 30\" action=\"no\"/>\n"
              "<Button rect=\"100 200 80 30\" action=\"yes\"/>\n</Window>\n");
    Engine& engine = startGame(Mode::Easy);
    key("M");
    key("Return");
    EXPECT_EQ(engine.screenCount(), 2u) << "nothing focused yet";
    // The first arrow focuses "yes", the leftmost, and the second moves on to "no", which Space
    // then presses.
    key("RightArrow");
    key("RightArrow");
    key("Space");
    EXPECT_EQ(engine.screenCount(), 1u) << "no declined";
    key("M");
    // A new question starts with nothing focused, so a single arrow lands on "yes".
    key("DownArrow");
    key("Return");
    EXPECT_NE(state<MenuState>(), nullptr) << "yes confirmed";
}

} // namespace
