/*
 * Exercises the name entry that opens over a game for a hiscore: editing its three fields, the
 * refusal cue, the caret, clicks, and what confirming leaves in the defaults file and the hiscore
 * table. A test normally calls openEntry, which starts a new game and pushes the entry above the
 * playing screen, then sends keys, characters and clicks through the fixture and reads the entry
 * back. The field rectangles and glyph widths come from files written in SetUp, so the expected
 * texts can be worked out by adding widths. Confirming replaces the whole game state, so the
 * entry's reference is not used after that.
 */
#include "game/EngineBlossomHS.h"
#include "game/EngineFixture.h"
#include "hiscores/HiScoreRecord.h"
#include "input/InputDispatcher.h"
#include "screens/HiScoreState.h"

namespace {

class EngineBlossomHSTest : public EngineFixture {
protected:
    // The base class goes first because it makes the scratch folder these files are written into.
    // The application is created on the first call of game(), so a test can still change or remove
    // the files before it opens the entry.
    void SetUp() override {
        EngineFixture::SetUp();
        writeMeasuringFont("field", " AJKNZegimnor-_\xfc\xd8");
        writeFile("config/EngineBlossomHS.xml",
                  "<EngineBlossomHS name.rect=\"100 200 100 20\" email.rect=\"100 240 150 20\"\n"
                  "  country.rect=\"100 280 150 20\" text.font=\"field\"/>\n");
        // The line ends and tabs matter: the confirming test compares the saved file with this
        // same layout byte by byte.
        writeFile("config/EngineBlossomHSDefault.xml", "<EngineBlossomHSDefault\r\n\tdefault_name=\"Kim\"\r\n"
                                                       "\tdefault_email=\"kim@example.org\"\r\n"
                                                       "\tdefault_country=\"NZ\"\r\n/>\r\n");
    }

    // Each call sets a new game state, so a second call in one test drops the earlier game and its
    // entry. The stack is then two screens, the playing screen and the entry.
    EngineBlossomHS& openEntry(Mode mode = Mode::Easy, std::int32_t score = 3000) {
        Engine& engine = startGame(mode);
        engine.push(std::make_unique<EngineBlossomHS>(engine, score, mode));
        return *top<EngineBlossomHS>();
    }

    // Empties only the active field, one key press per character, so a test tabs to the field it
    // wants first.
    void clear(EngineBlossomHS& entry) {
        while (!entry.text(entry.activeField()).empty()) {
            key("BackSpace");
        }
    }
};

TEST_F(EngineBlossomHSTest, StartsWithLastTimesTextsAndTabCyclesTheFields) {
    EngineBlossomHS& entry = openEntry();
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "Kim");
    EXPECT_EQ(entry.text(EngineBlossomHS::emailField), "kim@example.org");
    EXPECT_EQ(entry.text(EngineBlossomHS::countryField), "NZ");
    EXPECT_EQ(entry.fieldRect(EngineBlossomHS::emailField), (Rect{100, 240, 150, 20}));
    // The name field is active at the start, so the third Tab has to wrap round from country to
    // name.
    const EngineBlossomHS::Field order[] = {EngineBlossomHS::emailField, EngineBlossomHS::countryField,
                                            EngineBlossomHS::nameField};
    for (EngineBlossomHS::Field expected : order) {
        key("Tab");
        EXPECT_EQ(entry.activeField(), expected);
    }
}

TEST_F(EngineBlossomHSTest, BackSpaceRemovesTheLastCharacterAndNothingFromAnEmptyField) {
    EngineBlossomHS& entry = openEntry();
    // Two Tabs lead from name to country, which holds "NZ". Of the three key presses, the first
    // leaves "N", the second empties the field and the third meets an empty text.
    key("Tab");
    key("Tab");
    key("BackSpace");
    EXPECT_EQ(entry.text(EngineBlossomHS::countryField), "N");
    key("BackSpace");
    key("BackSpace");
    EXPECT_EQ(entry.text(EngineBlossomHS::countryField), "");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "Kim");
}

TEST_F(EngineBlossomHSTest, CharactersAreTakenWhileTheTextIsNarrowerThanItsField) {
    // "a" measures 30 in a field 100 wide: 0, 30, 60 and 90 fit, so the fourth "a" is taken
    // (reaching 120) and the fifth is refused.
    EngineBlossomHS& entry = openEntry();
    clear(entry);
    type("aaaaa");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "aaaa");
    // A space passes the same width test as a letter: the text measures 120 in a field 100 wide,
    // so it is refused.
    key("Space");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "aaaa");
    clear(entry);
    // Here there is room: "bb" measures 20, the space makes it 25 and the last "b" 35, all below
    // 100.
    type("bb");
    key("Space");
    type("b");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "bb b");
}

TEST_F(EngineBlossomHSTest, OtherKeysDoNothingAndDoNotReachTheScreensBeneath) {
    EngineBlossomHS& entry = openEntry();
    // key() sends a key press without a character, so even "A" types nothing. A screen count of
    // two afterwards shows that no overlay was pushed by the screen beneath.
    for (const char* other : {"Escape", "F1", "M", "Q", "G", "A"}) {
        key(other);
    }
    EXPECT_EQ(engine().screenCount(), 2u);
    EXPECT_EQ(&engine().top(), &entry);
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "Kim");
}

// The minus key types "-" and "_" in a field; neither it nor the = key changes the volume there.
TEST_F(EngineBlossomHSTest, TheVolumeKeysTypeWhileTheEntryIsOpen) {
    // Goes through the input dispatcher, unlike key() and type(), which call the game directly.
    // One strike thus gives both the key event and its text, the two paths that must not both take
    // effect here.
    const auto strike = [](int code, bool shift, const char* typed) {
        InputDispatcher::instance().keyEvent(code, true, {.shift = shift});
        InputDispatcher::instance().textEvent(typed);
        InputDispatcher::instance().keyEvent(code, false, {.shift = shift});
    };
    startGame(Mode::Easy);
    const int volume = game().volume();
    // Proves first that this key does change the volume during play; without that, the unchanged
    // volume at the end would show nothing.
    strike(189, false, "");
    EXPECT_EQ(game().volume(), volume - 10) << "the playing screen hears the volume key";
    EngineBlossomHS& entry = openEntry();
    clear(entry);
    strike(189, false, "-");
    strike(189, true, "_");
    // The font has neither "=" nor "+", so these two strikes add no text and the field stays at
    // "-_".
    strike(187, false, "=");
    strike(107, false, "+");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "-_");
    EXPECT_EQ(game().volume(), volume - 10);
}

// Letters beyond ASCII are typed as their Latin-1 bytes; a character the field's font cannot draw
// (here "q", the sharp s and the double quote, which no text file could hold) is not typed.
TEST_F(EngineBlossomHSTest, TheFieldKeepsTheCharactersItsFontDraws) {
    EngineBlossomHS& entry = openEntry();
    clear(entry);
    // Six characters of 5 are kept, 30 in all, so the three left out are not refused for lack of
    // room. A hex escape takes in all hex digits that follow it: "q" ends \xfc here, but a letter
    // from a to f would need the literal split.
    type("J\xfcq\xdf\"rgen");
    key("Space");
    type("\xd8");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "J\xfcrgen \xd8");
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::nameField)) << "a character left out is no full field";
}

// A full field takes no more and says so: it shows its cue for a moment, each time a character or
// a space is refused, and only the field that was full.
TEST_F(EngineBlossomHSTest, AFullFieldRefusesTheNextCharacterWithACue) {
    EngineBlossomHS& entry = openEntry();
    clear(entry);
    // The fourth "a" brings the text from 90 to 120 and is still accepted, so filling the field
    // shows no cue yet.
    type("aaaa");
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::nameField));
    type("b");
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "aaaa");
    EXPECT_TRUE(entry.fullCueShown(EngineBlossomHS::nameField));
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::emailField));
    update(EngineBlossomHS::fullCueSeconds / 2);
    EXPECT_TRUE(entry.fullCueShown(EngineBlossomHS::nameField));
    // The small extra carries the sum past the cue's length, so the result does not hang on
    // rounding.
    update(EngineBlossomHS::fullCueSeconds / 2 + 0.01f);
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::nameField));
    key("Space");
    EXPECT_TRUE(entry.fullCueShown(EngineBlossomHS::nameField));
    // The cue belongs to the field that refused, not to the active one, so moving on to email must
    // not show it there.
    key("Tab");
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::emailField));
    type("m");
    EXPECT_EQ(entry.text(EngineBlossomHS::emailField), "kim@example.orgm");
    key("BackSpace");
    // No update has run since the space was refused, so this single step of exactly the cue's
    // length has to end it.
    update(EngineBlossomHS::fullCueSeconds);
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::nameField));
    EXPECT_FALSE(entry.fullCueShown(EngineBlossomHS::emailField));
}

// The system's text input (and with it any input method's window) is on only while the entry is
// shown: elsewhere a letter key is a key of the game.
TEST_F(EngineBlossomHSTest, TheTextInputIsOnOnlyWhileTheEntryIsShown) {
    startGame(Mode::Easy);
    update();
    EXPECT_FALSE(headless_.window->textInputOn());
    openEntry();
    update();
    EXPECT_TRUE(headless_.window->textInputOn());
    key("Return");
    ASSERT_NE(state<HiScoreState>(), nullptr);
    // No update runs between Return and this check, so confirming must itself have turned the text
    // input off.
    EXPECT_FALSE(headless_.window->textInputOn());
}

// The email field covers x from 100 to 250 and y from 240 to 260, and each edge is tried with a
// point on it and a point just inside. The order of the cases matters: the last click hits no
// field and expects country still active from the case before.
TEST_F(EngineBlossomHSTest, AClickSelectsAFieldOnlyStrictlyInsideIt) {
    const struct {
        Point at;
        EngineBlossomHS::Field active;
    } cases[] = {
        {{100, 250}, EngineBlossomHS::nameField},    {{101, 250}, EngineBlossomHS::emailField},
        {{150, 240}, EngineBlossomHS::nameField},    {{150, 241}, EngineBlossomHS::emailField},
        {{250, 250}, EngineBlossomHS::nameField},    {{249, 259}, EngineBlossomHS::emailField},
        {{150, 260}, EngineBlossomHS::nameField},    {{120, 290}, EngineBlossomHS::countryField},
        {{400, 400}, EngineBlossomHS::countryField},
    };
    EngineBlossomHS& entry = openEntry();
    for (const auto& c : cases) {
        // A click that misses leaves the active field alone, so name is selected first. Otherwise
        // email, active from an earlier case, would fail the check even though the edge was
        // handled correctly.
        if (c.active == EngineBlossomHS::nameField) {
            click(Point{150, 210});
        }
        click(c.at);
        EXPECT_EQ(entry.activeField(), c.active) << c.at.x << "," << c.at.y;
    }
}

TEST_F(EngineBlossomHSTest, TheCaretShowsInTheSecondHalfOfEachCycle) {
    EngineBlossomHS& entry = openEntry();
    EXPECT_FALSE(entry.caretShown());
    update(0.35f);
    EXPECT_TRUE(entry.caretShown());
    update(0.2f);
    EXPECT_TRUE(entry.caretShown());
    // The steps add up to 0.65, past the end of the cycle. The time restarts at exactly 0 and does
    // not carry the remainder over, so the caret is hidden again.
    update(0.1f);
    EXPECT_EQ(entry.caretTime(), 0.0f);
    EXPECT_FALSE(entry.caretShown());
}

TEST_F(EngineBlossomHSTest, ConfirmingSavesTheDefaultsByteForByteAndShowsTheHiscores) {
    EngineBlossomHS& entry = openEntry(Mode::Normal, 4321);
    clear(entry);
    type("Ann");
    key("Tab");
    clear(entry);
    // Passes over country without editing it, so the file and the record must keep "NZ" beside the
    // new name and the emptied email.
    key("Tab");
    key("Return");
    EXPECT_EQ(readFile("config/EngineBlossomHSDefault.xml"),
              "<EngineBlossomHSDefault\r\n\tdefault_name=\"Ann\"\r\n"
              "\tdefault_email=\"\"\r\n"
              "\tdefault_country=\"NZ\"\r\n/>\r\n");
    HiScoreState* hiscores = state<HiScoreState>();
    ASSERT_NE(hiscores, nullptr);
    ASSERT_TRUE(hiscores->newPosition().has_value());
    EXPECT_EQ(hiscores->modeShown(), Mode::Normal);
    EXPECT_TRUE(hiscores->highlighted(*hiscores->newPosition()));
    // Table 1 is the one for Mode::Normal. The position was asserted above, since reading an empty
    // optional is undefined.
    const HiScoreRecord& stored = *HiScoreSync::instance()->localTable().entries(1)[*hiscores->newPosition()];
    EXPECT_EQ(stored.name, "Ann");
    EXPECT_EQ(stored.score, 4321);
    EXPECT_EQ(stored.email, "");
    EXPECT_EQ(stored.country, "NZ");

    // A second entry in the same run shows the saved texts, and the cleared email comes back empty
    // instead of as the earlier address.
    EngineBlossomHS& next = openEntry();
    EXPECT_EQ(next.text(EngineBlossomHS::nameField), "Ann");
    EXPECT_EQ(next.text(EngineBlossomHS::emailField), "");
    EXPECT_EQ(next.text(EngineBlossomHS::countryField), "NZ");
}

TEST_F(EngineBlossomHSTest, OnlyTheOkActionConfirms) {
    openEntry();
    // An action other than "ok" leaves both screens in place, while "ok" does what Return does and
    // moves on to the hiscores.
    engine().top().onAction("cancel");
    EXPECT_EQ(engine().screenCount(), 2u);
    engine().top().onAction("ok");
    EXPECT_NE(state<HiScoreState>(), nullptr);
}

// The defaults are the player's: without them the fields start empty, and the first entry makes
// them in the player's folder, readable by the player alone.
TEST_F(EngineBlossomHSTest, WithoutTheDefaultsFileTheFieldsStartEmptyAndTheEntryMakesIt) {
    // SetUp wrote this file, so it has to go before the entry is opened and fills its fields.
    std::filesystem::remove(folder_ / "config/EngineBlossomHSDefault.xml");
    EngineBlossomHS& entry = openEntry();
    EXPECT_EQ(entry.text(EngineBlossomHS::nameField), "");
    EXPECT_EQ(entry.text(EngineBlossomHS::countryField), "");
    type("Zoe");
    key("Return");
    EXPECT_NE(state<HiScoreState>(), nullptr);
    const auto saved = folder_ / "config/EngineBlossomHSDefault.xml";
    EXPECT_NE(readFile("config/EngineBlossomHSDefault.xml").find("default_name=\"Zoe\""), std::string::npos);
#ifndef _WIN32
    // Windows keeps no owner-only mode bits: its profile folders are private by their access lists.
    EXPECT_EQ(std::filesystem::status(saved).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
#endif
}

TEST_F(EngineBlossomHSTest, AnEmptyNameIsStoredAsUnnamed) {
    EngineBlossomHS& entry = openEntry(Mode::Hard, 777);
    // The field starts with "Kim", so it must be emptied before confirming. The substitute name is
    // looked up in table 2, the one for Mode::Hard.
    clear(entry);
    key("Return");
    HiScoreState* hiscores = state<HiScoreState>();
    ASSERT_NE(hiscores, nullptr);
    ASSERT_TRUE(hiscores->newPosition().has_value());
    EXPECT_EQ(HiScoreSync::instance()->localTable().entries(2)[*hiscores->newPosition()]->name, "UNNAMED");
}

} // namespace
