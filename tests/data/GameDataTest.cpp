/*
 * Checks the generated game data against what the game expects of it: screen files and settings,
 * layouts, animations, fonts, sounds and tile pictures. Names to check come from the data itself
 * through references(), from the tables below for what the code asks for, and from
 * tileAnimationNames() for the tiles. Some checks read raw bytes with fileBytes() and little(),
 * others load the same data through the game's own classes. Loops favour EXPECT, so one run
 * reports many bad files, and use ASSERT where the next step could not go on.
 */
#include "2d/Surface.h"
#include "ConfiguredHiScoreServer.h"
#include "GameDataFixture.h"
#include "io/Values.h"
#include "media/AnimationData.h"
#include "media/AnimationPlayer.h"
#include "media/FontData.h"
#include "media/FontHandle.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, so callers have to check the size or the
// content before they rely on an offset. Binary mode keeps the line ends as stored.
std::vector<char> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads an unsigned little-endian number of up to 4 bytes, from its highest byte down: 80 02 00 00
// gives 0x280, or 640.
std::uint32_t little(const std::vector<char>& bytes, std::size_t at, int size) {
    std::uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) {
        // The cast keeps a byte above 127 from being sign-extended and setting all higher bits.
        // at() throws when the offset lies outside the file.
        v = (v << 8) | static_cast<std::uint8_t>(bytes.at(at + static_cast<std::size_t>(i)));
    }
    return v;
}

// Texts the game's code draws with its fonts, besides what the data holds: HUD and tally
// numbers, messages, hiscore rows and everything a player can type into a name.
const char* const codeTexts[] = {
    "ROTATION SPEED: 0.3",
    "ROTATION SPEED: 5.1",
    "MUSIC VOLUME: 100%",
    "CONGRATULATIONS!",
    "LAYOUT BONUS:",
    "ROTATION BONUS:",
    "TIME BONUS:",
    "TOTAL SCORE:",
    "0123456789/:-",
    "Country: ",
    " Email: ",
    "------------",
    "UNNAMED",
    "CHEATER!!!",
    "CANT SAVE HISCORES.",
    "ERROR: UNREADABLE ANSWER.",
    "CONNECTION TERMINATED BY REMOTE HOST.",
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
    "abcdefghijklmnopqrstuvwxyz",
    ".:/-_!@#$%^&*() ",
};

// Names the code asks for itself.
const char* const codeAnimations[] = {"back",    "logo",   "loading",     "menu",
                                      "hiscore", "cursor", "source_mark", "source_mark_live"};
const char* const codeFonts[] = {"comic_small", "comic_red", "hint"};
const char* const codeSounds[] = {"turn_l", "turn_r", "blossom", "blossom_hs"};

// The prefix begins the name of each of the kind's animations. The sides hold for orientation 0
// only; other orientations are derived by rotation.
struct TileKind {
    const char* prefix;
    std::array<bool, 4> sides; // left, up, right, down at orientation 0
};
const TileKind tileKinds[] = {
    {"cross", {true, true, true, true}},      {"triway", {true, false, true, true}},
    {"straight", {true, false, true, false}}, {"bent", {true, false, false, true}},
    {"end", {false, false, false, true}},
};
// The index is both an orientation and a side number, and the order runs clockwise, so one step of
// orientation moves an open side to the next index.
const char* const orientationNames[] = {"left", "up", "right", "down"};

// The widgets of a layout, with those of the hiscore screen's groups for the way it was reached.
std::vector<const DataElement*> widgetsOf(const DataElement& window) {
    // The pointers do not own the widgets: they point into the window's tree and are valid only as
    // long as the root element lives. The two group elements are replaced by their children and do
    // not appear themselves.
    std::vector<const DataElement*> widgets;
    for (const auto& child : window.children()) {
        if (child->name() == "FromMenu" || child->name() == "AfterGame") {
            for (const auto& grouped : child->children()) {
                widgets.push_back(grouped.get());
            }
        } else {
            widgets.push_back(child.get());
        }
    }
    return widgets;
}

// Middle pixels of the left, top, right and bottom edges of a 32 x 32 tile.
constexpr std::array<std::array<std::int32_t, 2>, 4> edgeMiddles = {{{0, 16}, {16, 0}, {31, 16}, {16, 31}}};
// Levels from 71 to 89 fail both as open and as closed, so an unclear edge is not accepted either
// way.
constexpr int conductorAtLeast = 90; // dead copper is ~130, a lit core ~250
constexpr int plateAtMost = 70;      // the plate is ~30-50

// Each kind has 4 orientations, dead and live, and 3 more pictures, which makes 11 names, such as
// "bent_normal_up_live" and "bent_turn". The five kinds give 55.
std::vector<std::string> tileAnimationNames() {
    std::vector<std::string> names;
    for (const TileKind& kind : tileKinds) {
        for (const char* o : orientationNames) {
            names.push_back(std::string(kind.prefix) + "_normal_" + o);
            names.push_back(std::string(kind.prefix) + "_normal_" + o + "_live");
        }
        for (const char* suffix : {"_turn", "_turn_live", "_blossom"}) {
            names.push_back(std::string(kind.prefix) + suffix);
        }
    }
    return names;
}

class GameDataTest : public GameDataFixture {
protected:
    // Checks the open sides of one frame: conductor at the middle of each open edge, plate at the
    // middle of each closed one. Returns the luminance at the open edges, for comparisons.
    std::vector<int> checkSides(const Surface* frame, const std::array<bool, 4>& open,
                                const std::string& what) {
        // Holds the open sides only, in side order, so the lists of two pictures with the same
        // open sides can be compared index by index.
        std::vector<int> levels;
        EXPECT_NE(frame, nullptr) << what;
        // ASSERT cannot be used in a function that returns a value, and EXPECT does not leave it,
        // so a missing frame needs its own return.
        if (frame == nullptr) {
            return levels;
        }
        EXPECT_EQ(frame->width(), 32) << what;
        EXPECT_EQ(frame->height(), 32) << what;
        for (int side = 0; side < 4; ++side) {
            const auto [x, y] = edgeMiddles[static_cast<std::size_t>(side)];
            const int level = luminance(frame->readPixel(x, y));
            if (open[static_cast<std::size_t>(side)]) {
                EXPECT_GE(level, conductorAtLeast) << what << " side " << side << " should be open";
                levels.push_back(level);
            } else {
                EXPECT_LE(level, plateAtMost) << what << " side " << side << " should be closed";
            }
        }
        return levels;
    }
};

// The listed files must have exactly these roots; the three confirmation files share one. Whatever
// else lies in the config folder only has to parse.
TEST_F(GameDataTest, ScreenFilesParseWithTheirRootElements) {
    const std::map<std::string, std::string> roots = {
        {"Engine.xml", "Engine"},
        {"EngineBlossom.xml", "EngineBlossom"},
        {"EngineBlossomHS.xml", "EngineBlossomHS"},
        {"EngineBlossomHSDefault.xml", "EngineBlossomHSDefault"},
        {"EngineConfirmationMenu.xml", "EngineConfirmation"},
        {"EngineConfirmationExit.xml", "EngineConfirmation"},
        {"EngineConfirmationRestart.xml", "EngineConfirmation"},
        {"EngineHelp.xml", "EngineHelp"},
        {"cache.xml", "Cache"},
        {"MenuState.xml", "MenuState"},
        {"HiScoreState.xml", "HiScoreState"},
        {"DDRenderer2D.xml", "DDRenderer2D"},
        {"HiScoreSync.xml", "HiScoreSync"},
    };
    for (const auto& [file, root] : roots) {
        // document() looks through all four data folders, so this pins the file to the config
        // folder.
        EXPECT_TRUE(exists("config", file)) << file;
        const auto element = document(file);
        ASSERT_NE(element, nullptr) << file << " does not parse";
        EXPECT_EQ(element->name(), root) << file;
    }
    for (const std::string& name : namesIn("config", ".xml")) {
        EXPECT_NE(document(name + ".xml"), nullptr) << name << ".xml does not parse";
    }
}

TEST_F(GameDataTest, SettingsHoldTheirShippedValues) {
    const auto renderer = document("DDRenderer2D.xml");
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(values::toBool(renderer->attribute("windowed")));
    const auto sync = document("HiScoreSync.xml");
    ASSERT_NE(sync, nullptr);
    // The server of the build's settings, every key written out for a player who copies the file.
    EXPECT_EQ(sync->attribute("server.host"), configured::hiscoreHost);
    EXPECT_EQ(sync->attribute("server.port"), configured::hiscorePort);
    EXPECT_EQ(sync->attribute("server.path"), configured::hiscorePath);
    EXPECT_EQ(sync->attribute("server.https"), configured::hiscoreHttps);
    // The entry screen rewrites this file in exactly this form; it ships with empty texts.
    const std::vector<char> defaults = fileBytes(gameDir() / "config" / "EngineBlossomHSDefault.xml");
    const std::string expected = "<EngineBlossomHSDefault\r\n\tdefault_name=\"\"\r\n\tdefault_email=\"\"\r\n"
                                 "\tdefault_country=\"\"\r\n/>\r\n";
    EXPECT_EQ(std::string(defaults.begin(), defaults.end()), expected);
    for (const char* file :
         {"EngineConfirmationMenu.xml", "EngineConfirmationExit.xml", "EngineConfirmationRestart.xml"}) {
        const auto confirmation = document(file);
        ASSERT_NE(confirmation, nullptr) << file;
        EXPECT_EQ(confirmation->attribute("yes.key"), "Y") << file;
        // The key for "no" may be chosen freely, but it must be set and must differ from the one
        // for "yes", or one key would stand for both answers.
        EXPECT_FALSE(confirmation->attribute("no.key").empty()) << file;
        EXPECT_NE(confirmation->attribute("no.key"), "Y") << file;
    }
}

// An empty set means that the layout holds no widgets at all, because a widget without an action
// still adds an empty string to what is found.
TEST_F(GameDataTest, LayoutsHoldTheActionsTheirScreensHandle) {
    const std::map<std::string, std::set<std::string>> actions = {
        {"EnginePlaying", {"again", "menu", "exit", "hint", "giveup"}},
        {"EngineGiveup", {"again", "menu", "exit", "hint", "giveup"}},
        {"EngineBlossom", {"again", "menu", "exit", "hint"}},
        {"EngineBlossomHS", {"ok"}},
        {"EngineConfirmationMenu", {"yes", "no"}},
        {"EngineConfirmationExit", {"yes", "no"}},
        {"EngineConfirmationRestart", {"yes", "no"}},
        {"EngineHelp", {"ok", "page"}},
        {"EngineHelpKeys", {"ok", "page"}},
        {"EnginePause", {}},
        {"hiscore", {"easy", "normal", "hard", "expert", "local", "global", "synchronize", "menu"}},
        {"menustate", {}},
    };
    for (const auto& [layout, expected] : actions) {
        const auto root = document(layout + ".lay");
        ASSERT_NE(root, nullptr) << layout;
        EXPECT_EQ(root->name(), "Window") << layout;
        // A set, so an action that appears twice counts once, as it may in the two groups of the
        // hiscore screen.
        std::set<std::string> found;
        for (const DataElement* button : widgetsOf(*root)) {
            found.insert(button->attribute("action"));
            // The difficulty and table choices of the hiscore layout must be LockButtons; its
            // other widgets and those of the other layouts must be plain Buttons.
            const std::string kind =
                layout == "hiscore" &&
                        std::set<std::string>{"easy", "normal", "hard", "expert", "local", "global"}.contains(
                            button->attribute("action"))
                    ? "LockButton"
                    : "Button";
            EXPECT_EQ(button->name(), kind) << layout << " " << button->attribute("action");
            // "rect" first, so a mask would work; the looks exactly the size of the button.
            ASSERT_FALSE(button->attributes().empty());
            EXPECT_EQ(button->attributes().front().first, "rect") << layout;
            Rect rect;
            ASSERT_TRUE(values::toRect(button->attribute("rect"), rect)) << layout;
            EXPECT_GE(rect.x, 0);
            EXPECT_GE(rect.y, 0);
            // x + width is one past the last column, so a button may end at exactly 640, the full
            // width of the screen.
            EXPECT_LE(rect.x + rect.width, 640);
            EXPECT_LE(rect.y + rect.height, 480);
            for (const char* look : {"normal_anim", "over_anim", "pressed_anim"}) {
                // Loading each look through the player checks the name and the frame size
                // together.
                AnimationPlayer player(button->attribute(look));
                EXPECT_EQ(player.resource()->frameWidth(), rect.width) << layout << " " << look;
                EXPECT_EQ(player.resource()->frameHeight(), rect.height) << layout << " " << look;
            }
        }
        // Sets are compared as a whole, so both a missing action and one the screen does not
        // expect are failures.
        EXPECT_EQ(found, expected) << layout;
    }
}

// Each name is checked twice: first the description against the raw picture file, then the
// animation as the game's classes load it. The two must agree on the number and size of the
// frames.
TEST_F(GameDataTest, EveryAnimationHasAPositiveDelayAndFramesInsideItsPicture) {
    std::set<std::string> names = references().animations;
    names.insert(std::begin(codeAnimations), std::end(codeAnimations));
    for (const std::string& name : tileAnimationNames()) {
        names.insert(name);
    }
    for (const std::string& name : names) {
        EXPECT_TRUE(exists("data", name + ".anm")) << name;
        const auto anm = document(name + ".anm");
        ASSERT_NE(anm, nullptr) << name;
        ASSERT_EQ(anm->name(), "AnimationData") << name;
        Point dims;
        ASSERT_TRUE(values::toPoint(anm->attribute("dims"), dims)) << name;
        const std::string image = anm->attribute("image");
        ASSERT_TRUE(exists("images", image)) << name << ": " << image;
        const std::vector<char> bmp = fileBytes(gameDir() / "images" / image);
        // A BMP starts with a 14-byte file header and a 40-byte info header, together 54 bytes;
        // the fields read below all lie within them.
        ASSERT_GE(bmp.size(), 54u) << image;
        // Offset 28 holds the bits per pixel; the width is at 18 and the height at 22.
        EXPECT_EQ(little(bmp, 28, 2), 24u) << image;
        const auto width = static_cast<std::int32_t>(little(bmp, 18, 4));
        // Signed because a BMP stored from the top down has a negative height; such a picture
        // would fail the frame check below.
        const auto height = static_cast<std::int32_t>(little(bmp, 22, 4));
        ASSERT_FALSE(anm->children().empty()) << name;
        for (const auto& frame : anm->children()) {
            Point p;
            ASSERT_TRUE(values::toPoint(frame->attribute("p"), p)) << name;
            // A frame may touch the border but not cross it: with a 32-pixel frame in a picture
            // 128 wide, x = 96 passes and x = 97 fails.
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + dims.x <= width && p.y + dims.y <= height)
                << name << " frame at " << p.x << " " << p.y << " outside " << width << " x " << height;
        }

        AnimationPlayer player(name);
        const AnimationData& animation = *player.resource();
        EXPECT_GT(animation.delay(), 0.0f) << name;
        // Every child of the description has to arrive as a frame, so one that was dropped while
        // loading is noticed.
        EXPECT_EQ(animation.picture().frameCount(), anm->children().size()) << name;
        for (std::size_t i = 0; i < animation.picture().frameCount(); ++i) {
            const Surface* surface = animation.picture().frameSurface(i);
            ASSERT_NE(surface, nullptr) << name << " frame " << i;
            EXPECT_EQ(surface->width(), dims.x) << name;
            EXPECT_EQ(surface->height(), dims.y) << name;
        }
    }
}

// Checked in both directions: each animation in use must be listed, and each listed one must have
// its file. A listed animation that nothing uses is allowed.
TEST_F(GameDataTest, ThePreloadListHoldsEveryAnimationTheScreensUse) {
    const auto cache = document("cache.xml");
    ASSERT_NE(cache, nullptr);
    std::set<std::string> listed;
    for (const auto& child : cache->children()) {
        EXPECT_EQ(child->name(), "Animation");
        // A set, so a name listed twice is not reported.
        listed.insert(child->attribute("name"));
    }
    std::set<std::string> used = references().animations;
    used.insert(std::begin(codeAnimations), std::end(codeAnimations));
    for (const std::string& name : tileAnimationNames()) {
        used.insert(name);
    }
    // The loading screen loads its own two before the list.
    used.erase("logo");
    used.erase("loading");
    for (const std::string& name : used) {
        EXPECT_TRUE(listed.contains(name)) << name << " is not preloaded";
    }
    for (const std::string& name : listed) {
        EXPECT_TRUE(exists("data", name + ".anm")) << name;
    }
}

TEST_F(GameDataTest, EveryFontHasAGlyphForEveryTextItDraws) {
    // One call gives both the fonts that are named and the captions filed under each of them.
    const References refs = references();
    std::set<std::string> fonts = refs.fonts;
    fonts.insert(std::begin(codeFonts), std::end(codeFonts));
    for (const std::string& name : fonts) {
        ASSERT_TRUE(exists("data", name + ".fnt")) << name;
        FontHandle font(name);
        const FontData& data = *font.resource();
        EXPECT_GT(font.height(), 0) << name;
        // Every font is held to all the texts of the code, whichever font draws them, and then to
        // the captions filed under its own name.
        std::vector<std::string> texts(std::begin(codeTexts), std::end(codeTexts));
        // find() is needed because refs is const, and a font without captions of its own is no
        // error.
        if (const auto drawn = refs.textsByFont.find(name); drawn != refs.textsByFont.end()) {
            texts.insert(texts.end(), drawn->second.begin(), drawn->second.end());
        }
        for (const std::string& text : texts) {
            for (char c : text) {
                // A plain char may be signed, which would turn a byte such as 0xfc into -4; the
                // cast makes it glyph 252.
                const auto code = static_cast<std::uint8_t>(c);
                // Both the width and the surface are required, for the space as well, so a blank
                // character still needs a glyph that moves the text on.
                EXPECT_GT(data.glyph(code).width, 0) << name << " has no glyph for '" << c << "' of " << text;
                EXPECT_NE(data.glyphSurface(code), nullptr) << name << " glyph '" << c << "'";
            }
        }
    }
}

// Names and countries hold letters beyond ASCII ("Jürgen", "Ørsted"), typed as their Latin-1
// bytes and shown on every table: each font draws the Latin-1 letters and signs 160 .. 255, each
// with ink of its own (only the no-break space is blank), and a letter with an accent is not
// drawn like the plain letter.
TEST_F(GameDataTest, EveryFontDrawsTheLatin1LettersAndSigns) {
    // Gives one flag per pixel, row by row, true where the pixel is not the colour key. A blank
    // glyph is all false, and glyphs with different numbers of pixels compare as unequal.
    const auto inkOf = [](const Surface& glyph) {
        std::vector<bool> ink;
        for (std::int32_t y = 0; y < glyph.height(); ++y) {
            for (std::int32_t x = 0; x < glyph.width(); ++x) {
                ink.push_back(!isKey(glyph.readPixel(x, y)));
            }
        }
        return ink;
    };
    constexpr std::uint8_t noBreakSpace = 0xa0;
    // Pairs of a Latin-1 code and its plain letter: ü with u, Ø with O, é with e and ñ with n.
    const std::pair<std::uint8_t, char> accented[] = {{0xfc, 'u'}, {0xd8, 'O'}, {0xe9, 'e'}, {0xf1, 'n'}};
    // Takes every font file in the folder, including fonts that no screen or layout names.
    for (const std::string& name : namesIn("data", ".fnt")) {
        FontHandle font(name);
        const FontData& data = *font.resource();
        // Counts in an int, because a std::uint8_t would wrap from 255 to 0 and the loop would
        // never end.
        for (int code = 0xa0; code <= 0xff; ++code) {
            const Surface* glyph = data.glyphSurface(static_cast<std::uint8_t>(code));
            ASSERT_NE(glyph, nullptr) << name << " has no glyph " << code;
            const std::vector<bool> ink = inkOf(*glyph);
            const bool inked = std::find(ink.begin(), ink.end(), true) != ink.end();
            // Comparing the two conditions catches both faults: a letter without ink and a
            // no-break space that has some.
            EXPECT_EQ(inked, code != noBreakSpace) << name << " glyph " << code;
        }
        for (const auto& [letter, plain] : accented) {
            const Surface* with = data.glyphSurface(letter);
            const Surface* without = data.glyphSurface(static_cast<std::uint8_t>(plain));
            ASSERT_NE(without, nullptr) << name;
            ASSERT_NE(with, nullptr) << name;
            // Compares shapes only, as ink ignores colour: a font that repeats the plain glyph for
            // the accented code fails here.
            EXPECT_NE(inkOf(*with), inkOf(*without)) << name << " draws " << int{letter} << " as " << plain;
        }
    }
}

TEST_F(GameDataTest, EverySoundNamedExistsAsWavOrOgg) {
    std::set<std::string> sounds = references().sounds;
    sounds.insert(std::begin(codeSounds), std::end(codeSounds));
    // These two names come from the data, not from codeSounds. If gathering the names broke, the
    // loop would check the code's four sounds alone and still pass, so this guards it.
    EXPECT_TRUE(sounds.contains("click"));
    EXPECT_TRUE(sounds.contains("music_menu"));
    for (const std::string& name : sounds) {
        // The wave is looked for first, as the player does, and the ogg is checked only when there
        // is none.
        if (exists("sound", name + ".wav")) {
            const std::vector<char> wav = fileBytes(gameDir() / "sound" / (name + ".wav"));
            // 44 bytes are the 12-byte RIFF header, 24 bytes of format chunk and the 8-byte head
            // of the data chunk. The fixed offsets below hold only for this plain layout: a LIST
            // chunk before the data would fail, although Sample can read it.
            ASSERT_GE(wav.size(), 44u) << name;
            EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
            EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ") << name;
            EXPECT_EQ(little(wav, 24, 4), 44100u) << name;
            EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data") << name;
            // The size field of the data chunk: a file with a header but no sound is not accepted.
            EXPECT_GT(little(wav, 40, 4), 0u) << name;
        } else {
            ASSERT_TRUE(exists("sound", name + ".ogg")) << name << " has neither a .wav nor an .ogg";
            const std::vector<char> ogg = fileBytes(gameDir() / "sound" / (name + ".ogg"));
            // The size limit and the page mark reject an empty or stub file; the sound itself is
            // not decoded here.
            ASSERT_GE(ogg.size(), 4096u) << name;
            EXPECT_EQ(std::string(ogg.begin(), ogg.begin() + 4), "OggS") << name;
        }
    }
}

TEST_F(GameDataTest, TilePicturesShowTheOpenSidesOfTheirKindAndOrientation) {
    for (const TileKind& kind : tileKinds) {
        for (int o = 0; o < 4; ++o) {
            std::array<bool, 4> open{};
            for (int side = 0; side < 4; ++side) {
                // Each side takes the value of the side that lies o steps back. For "bent", open
                // at left and down, orientation 1 gives side 1 sides[0] and side 0 sides[3], so up
                // and left are open. Adding 4 keeps the index from going negative.
                open[static_cast<std::size_t>(side)] =
                    kind.sides[static_cast<std::size_t>((side - o + 4) % 4)];
            }
            const std::string base = std::string(kind.prefix) + "_normal_" + orientationNames[o];
            AnimationPlayer dead(base);
            AnimationPlayer live(base + "_live");
            // Only the first dead frame is measured, and its levels are the reference for every
            // live frame.
            const std::vector<int> deadLevels =
                checkSides(dead.resource()->picture().frameSurface(0), open, base);
            for (std::size_t i = 0; i < live.resource()->picture().frameCount(); ++i) {
                const std::vector<int> liveLevels =
                    checkSides(live.resource()->picture().frameSurface(i), open, base + "_live");
                // Live must read as live without colour: clearly brighter at every open edge.
                for (std::size_t k = 0; k < liveLevels.size() && k < deadLevels.size(); ++k) {
                    // An open dead edge is at least 90, so a live one needs at least 150; for dead
                    // copper at 130 the limit is 190. The loop stops at the shorter list, because
                    // a missing frame gives an empty one.
                    EXPECT_GE(liveLevels[k], deadLevels[k] + 60) << base << " live frame " << i;
                }
            }
            // The turn holds one revolution: its quarter points show the resting orientations.
            for (const char* suffix : {"_turn", "_turn_live"}) {
                AnimationPlayer turn(std::string(kind.prefix) + suffix);
                const Image& picture = turn.resource()->picture();
                // Without a multiple of 4 the quarter points would not fall on frames. With 16
                // frames, for example, orientations 0 to 3 would be frames 0, 4, 8 and 12.
                ASSERT_EQ(picture.frameCount() % 4, 0u) << kind.prefix << suffix;
                checkSides(picture.frameSurface(picture.frameCount() / 4 * static_cast<std::size_t>(o)), open,
                           std::string(kind.prefix) + suffix + " at " + orientationNames[o]);
            }
        }
    }
}

// The source's mark is drawn over whatever picture its tile shows (resting or turning, of any
// kind): in grey alone it must stand out of each of them, hold a readable symbol of its own, sit
// in the middle and leave the traces near the edges, which tell the open sides, in view.
TEST_F(GameDataTest, TheSourceMarkStandsOutOfEveryTilePictureInGrey) {
    // The mark may cover only columns and rows 5 to 26, the middle 22 x 22 pixels of the tile.
    constexpr int edgeBand = 5;
    // The live mark is compared with live tiles and the dead mark with dead ones, not across.
    for (const bool live : {false, true}) {
        const std::string name = live ? "source_mark_live" : "source_mark";
        AnimationPlayer mark(name);
        ASSERT_NE(mark.resource(), nullptr) << name;
        ASSERT_EQ(mark.resource()->picture().frameCount(), 1u) << name;
        const Surface* picture = mark.currentSurface();
        ASSERT_NE(picture, nullptr) << name;
        ASSERT_EQ(picture->width(), 32) << name;
        ASSERT_EQ(picture->height(), 32) << name;

        // The pixels the mark really draws; all measures below are taken over these and not over
        // the whole 32 x 32 square.
        std::vector<std::array<std::int32_t, 2>> covered;
        int dark = 0;
        int bright = 0;
        // Starts inside out, so the first covered pixel sets all four bounds.
        std::array<std::int32_t, 4> bounds = {32, 32, -1, -1}; // left, top, right, bottom
        for (std::int32_t y = 0; y < 32; ++y) {
            for (std::int32_t x = 0; x < 32; ++x) {
                const Colour colour = picture->readPixel(x, y);
                const bool nearEdge =
                    x < edgeBand || y < edgeBand || x >= 32 - edgeBand || y >= 32 - edgeBand;
                if (isKey(colour)) {
                    continue;
                }
                EXPECT_FALSE(nearEdge) << name << " hides the traces at " << x << "," << y;
                covered.push_back({x, y});
                // Levels from 41 to 149 count as neither dark nor bright, so the two shares need
                // not add up to 1.
                dark += luminance(colour) <= 40 ? 1 : 0;
                bright += luminance(colour) >= 150 ? 1 : 0;
                bounds = {std::min(bounds[0], x), std::min(bounds[1], y), std::max(bounds[2], x),
                          std::max(bounds[3], y)};
            }
        }
        ASSERT_FALSE(covered.empty()) << name;
        // The margins on opposite sides must be equal to the pixel: a mark from column 6 to 25
        // passes because 31 - 25 = 6.
        EXPECT_EQ(bounds[0], 31 - bounds[2]) << name << " is not centred across";
        EXPECT_EQ(bounds[1], 31 - bounds[3]) << name << " is not centred down";
        // A symbol, not a blot: light strokes on a dark ground.
        const auto share = static_cast<double>(covered.size());
        // share is the number of covered pixels, held as a double so that the division keeps its
        // fraction. A mark of 300 pixels needs at least 60 dark and 30 bright ones.
        EXPECT_GE(dark / share, 0.2) << name;
        EXPECT_GE(bright / share, 0.1) << name;

        for (const TileKind& kind : tileKinds) {
            std::vector<std::string> shown;
            for (const char* o : orientationNames) {
                shown.push_back(std::string(kind.prefix) + "_normal_" + o + (live ? "_live" : ""));
            }
            // The turn is included with all its frames, so the mark is also tested against
            // positions between the resting ones.
            shown.push_back(std::string(kind.prefix) + (live ? "_turn_live" : "_turn"));
            for (const std::string& tileName : shown) {
                AnimationPlayer tile(tileName);
                const Image& frames = tile.resource()->picture();
                for (std::size_t i = 0; i < frames.frameCount(); ++i) {
                    const Surface* under = frames.frameSurface(i);
                    ASSERT_NE(under, nullptr) << tileName;
                    // Sums the difference in grey over the covered pixels; divided by their number
                    // it must average at least 40. Single pixels may match the tile as long as the
                    // mark as a whole stands out.
                    int difference = 0;
                    for (const auto [x, y] : covered) {
                        difference +=
                            std::abs(luminance(picture->readPixel(x, y)) - luminance(under->readPixel(x, y)));
                    }
                    EXPECT_GE(difference / share, 40.0)
                        << name << " hardly differs in grey from " << tileName << " frame " << i;
                }
            }
        }
    }
}

} // namespace
