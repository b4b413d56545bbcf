/*
 * Builds the game's screen descriptions and button layouts as text from the geometry constants, so
 * that places are not typed in twice. Small string helpers make the elements, and the group
 * methods join them into whole documents and hand these to data_.writeText(), as .xml under
 * "config" and .lay under "data". Some rectangles depend on font metrics, and the cache list is
 * taken from the animations registered in data_ at that moment, so fonts and pictures have to be
 * in the data set before generate() runs.
 */
#include "ScreenFiles.h"

#include <stdexcept>

namespace assetgen {

using geometry::Box;

namespace {

// Gives "x y w h": a box at 10, 20 that is 30 wide and 40 high becomes "10 20 30 40".
std::string rect(Box b) {
    return std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.w) + " " +
           std::to_string(b.h);
}

std::string point(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}
// Keeps the top-left corner alone and drops the size.
std::string point(Box b) {
    return point(b.x, b.y);
}

// A rectangle for left-aligned text that puts `sample` in the middle of `box`.
Box centredFor(const FontMetrics& font, Box box, const std::string& sample) {
    // The left edge moves in and the right edge stays: in a box 100 wide, a sample 60 wide gives
    // an offset of 20 and a rectangle 80 wide. Since the text is left-aligned, its start holds
    // still while its characters change. A sample wider than the box makes the offset negative, so
    // the rectangle then starts to the left of the box.
    const int offset = (box.w - font.measure(sample)) / 2;
    return {box.x + offset, box.y, box.w - offset, box.h};
}

// Both widths come from `font`, so pass the font the field will be typed in. Callers that also
// open the geometry namespace see two functions of this name; the first argument tells them apart.
Box typingArea(const FontMetrics& font, Box field) {
    return geometry::typingArea(field, font.widest(), font.measure("_"));
}

} // namespace

// Puts each attribute on its own line, in the order given. Without attributes, "Window" becomes
// "<Window", a line break and "/>". The ending "/>" plus line break must stay as it is, because
// open() cuts it off by length.
std::string ScreenFiles::empty(const std::string& name, const Attributes& attributes) {
    std::string s = "<" + name;
    for (const auto& [key, value] : attributes) {
        // Values are written between double quotes as they are, so a quote inside one would end it
        // early. The exception leaves before the text reaches writeText(), so the file concerned
        // is not written.
        if (value.find('"') != std::string::npos) {
            throw std::logic_error("a value cannot hold a double quote: " + key);
        }
        s += "\n\t" + key + "=\"" + value + "\"";
    }
    return s + "\n/>\n";
}

std::string ScreenFiles::open(const std::string& name, const Attributes& attributes) {
    std::string s = empty(name, attributes);
    // Swaps the three closing characters "/>\n" for ">\n", which turns the empty element into an
    // opening tag. The caller must add the matching close() after the children.
    s.replace(s.size() - 3, 3, ">\n");
    return s;
}

// The three looks are found by name: an anim of "ok" asks for "ok_normal", "ok_over" and
// "ok_pressed". The sound "click" is the effect SoundEffects writes under that name.
std::string ScreenFiles::button(const geometry::ButtonSpec& spec, const std::string& element) {
    Attributes a = {{"rect", rect(spec.box)},
                    {"normal_anim", spec.anim + "_normal"},
                    {"over_anim", spec.anim + "_over"},
                    {"pressed_anim", spec.anim + "_pressed"},
                    {"sound", "click"},
                    {"action", spec.action}};
    // A button without a hint gets no hint attribute at all, rather than an empty one.
    if (!spec.hint.empty()) {
        a.push_back({"hint", spec.hint});
    }
    return empty(element, a);
}

// An empty list is allowed and still writes a file, holding a Window element with nothing in it.
void ScreenFiles::layout(const std::string& name, const std::vector<geometry::ButtonSpec>& buttons) {
    std::string s = open("Window", {});
    for (const auto& spec : buttons) {
        s += button(spec);
    }
    data_.writeText("data", name + ".lay", s + close("Window"));
}

// The steps write different files and use nothing from one another, so their order is free.
void ScreenFiles::generate() {
    engine();
    inGameScreens();
    frontEnd();
    settings();
}

void ScreenFiles::engine() {
    using namespace geometry;
    const FontMetrics& hud = data_.font("hud_digits");
    // Time and joined count are centred by a sample of their shape, while score and mode get their
    // full boxes. The samples are measured in `hud`, so a change of time.font or joined.font needs
    // the same change there.
    std::string s = open("Engine", {{"score.rect", rect(kHudScore)},
                                    {"score.font", "hud_digits"},
                                    {"time.rect", rect(centredFor(hud, kHudTime, "00:00"))},
                                    {"time.font", "hud_digits"},
                                    {"joined.rect", rect(centredFor(hud, kHudJoined, "000/000"))},
                                    {"joined.font", "hud_digits"},
                                    {"mode.rect", rect(kHudMode)},
                                    {"mode.font", "hud_digits"},
                                    {"music", "music_game"}});
    s += empty("BackGroundAnimation", {{"point", point(kPanelSparks)}, {"animation", "sparks_game"}});
    data_.writeText("config", "Engine.xml", s + close("Engine"));
    // Playing and giving up share one set of buttons, so a change to playingButtons() reaches both
    // layouts.
    layout("EnginePlaying", playingButtons());
    layout("EngineGiveup", playingButtons());
    layout("EngineBlossom", afterLevelButtons());
}

void ScreenFiles::inGameScreens() {
    using namespace geometry;
    // Measures the three typing rectangles below and must stay the font that text.font names.
    const FontMetrics& entry = data_.font("entry");
    data_.writeText("config", "EngineBlossom.xml",
                    empty("EngineBlossom", {{"window.left.top", point(kBlossomPanel)},
                                            {"text.font", "bonus"},
                                            {"background", "blossom_panel"},
                                            {"congratulations", rect(kCongratulations)},
                                            {"bonus.layout", rect(kBonusLayout)},
                                            {"bonus.rotation", rect(kBonusRotation)},
                                            {"bonus.time", rect(kBonusTime)},
                                            {"totalscore", rect(kTotalScore)}}));
    data_.writeText("config", "EngineBlossomHS.xml",
                    empty("EngineBlossomHS", {{"animation", "entry_panel"},
                                              {"animation.left.top", point(kEntryPanel)},
                                              {"name.rect", rect(typingArea(entry, kEntryName))},
                                              {"email.rect", rect(typingArea(entry, kEntryEmail))},
                                              {"country.rect", rect(typingArea(entry, kEntryCountry))},
                                              {"text.font", "entry"},
                                              {"text.full.font", "entry_full"}}));
    // The game rewrites this file in exactly this form after every entry.
    data_.writeText("config", "EngineBlossomHSDefault.xml",
                    "<EngineBlossomHSDefault\r\n\tdefault_name=\"\"\r\n\tdefault_email=\"\"\r\n"
                    "\tdefault_country=\"\"\r\n/>\r\n");
    layout("EngineBlossomHS", {entryOkButton()});
    // Escape opens the menu question, so Escape also answers it with no.
    for (auto [base, picture] : {std::pair{"EngineConfirmationMenu", "confirm_menu"},
                                 std::pair{"EngineConfirmationExit", "confirm_exit"},
                                 std::pair{"EngineConfirmationRestart", "confirm_restart"}}) {
        // The three questions differ in file name and picture, while the element name stays
        // "EngineConfirmation". The base is a plain character pointer, so it has to become a
        // std::string before the suffix can be added.
        data_.writeText("config", std::string(base) + ".xml",
                        empty("EngineConfirmation", {{"animation", picture},
                                                     {"animation.left.top", point(kConfirmPanel)},
                                                     {"yes.key", "Y"},
                                                     {"no.key", "Escape"}}));
        layout(base, confirmButtons());
    }
    data_.writeText("config", "EngineHelp.xml",
                    empty("EngineHelp", {{"animation", "help_page"},
                                         {"animation.left.top", point(kHelpPanel)},
                                         {"keys.animation", "help_keys"}}));
    // EngineHelp.xml names both help pictures, and each page has a layout of its own: they share
    // the OK button and differ in the second one.
    layout("EngineHelp", {helpOkButton(), helpMoreButton()});
    layout("EngineHelpKeys", {helpOkButton(), helpBackButton()});
    data_.writeText("config", "EnginePause.xml",
                    empty("EnginePause", {{"animation", "pause_panel"}, {"animation.left.top", "0 0"}}));
    // The pause panel has no buttons, but its layout file is written all the same.
    layout("EnginePause", {});
}

void ScreenFiles::frontEnd() {
    using namespace geometry;
    std::string cache = open("Cache", {{"loading.x", std::to_string(kLoadingBar.x)},
                                       {"loading.y", std::to_string(kLoadingBar.y)}});
    // Lists what is registered at this moment, leaving out "logo" and "loading". An animation
    // added to data_ later would be missing from cache.xml.
    for (const Animation& a : data_.animations()) {
        if (a.name != "logo" && a.name != "loading") {
            cache += empty("Animation", {{"name", a.name}});
        }
    }
    data_.writeText("config", "cache.xml", cache + close("Cache"));

    std::string menu = open("MenuState", {{"music", "music_menu"}});
    menu +=
        empty("BackGroundAnimation", {{"point", point(kMenuSparksLeft)}, {"animation", "sparks_menu_left"}});
    menu += empty("BackGroundAnimation",
                  {{"point", point(kMenuSparksRight)}, {"animation", "sparks_menu_right"}});
    const auto entries = menuEntries();
    // The index is needed beside the entry because menuPlate() finds the rectangle by row number.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        menu += empty("TextButton", {{"text", kMenuBullet + entries[static_cast<size_t>(i)].text},
                                     {"font_normal", "menu_normal"},
                                     {"font_over", "menu_over"},
                                     {"rect", rect(menuPlate(i))},
                                     {"action", entries[static_cast<size_t>(i)].action}});
    }
    data_.writeText("config", "MenuState.xml", menu + close("MenuState"));
    // Empty because the menu's entries are the TextButton elements of MenuState.xml.
    layout("menustate", {});

    // The width of the email and country line is what remains between its indented start and its
    // right edge: a left edge of 40, an indent of 20 and a right edge of 400 would give 340.
    std::string hs =
        open("HiScoreState",
             {{"list.length", std::to_string(kListLength)},
              {"list.step", std::to_string(kListStep)},
              {"list.font", "hs_row"},
              {"list.font.selected", "hs_row_sel"},
              {"list.font.emailcountry", "hs_small"},
              {"list.font.emailcountry.gray", "hs_small_gray"},
              {"list.leftup", point(kListLeft, kListTop)},
              {"list.score.displacement", std::to_string(kScoreDisplacement)},
              {"list.name.width", std::to_string(kListNameWidth)},
              {"list.country.width", std::to_string(kListCountryWidth)},
              {"list.emailcountry.width", std::to_string(kSecondLineRight - kListLeft - kSecondLineIndent)},
              {"music", "music_hiscore"}});
    hs += empty("BackGroundAnimation", {{"point", point(kHiscoreSparks)}, {"animation", "sparks_hiscore"}});
    data_.writeText("config", "HiScoreState.xml", hs + close("HiScoreState"));
    // Built by hand because layout() can write neither LockButton elements nor groups.
    std::string lay = open("Window", {});
    for (const ButtonSpec& spec : hiscoreLockButtons()) {
        lay += button(spec, "LockButton");
    }
    for (const ButtonSpec& spec : hiscoreButtons()) {
        lay += button(spec);
    }
    // The screen reads the group of the way it was reached and skips the other.
    for (auto [group, visit] :
         {std::pair{"FromMenu", HiscoreVisit::fromMenu}, std::pair{"AfterGame", HiscoreVisit::afterGame}}) {
        // Each group holds the one leave button that belongs to its visit.
        lay += open(group, {}) + button(hiscoreLeave(visit)) + close(group);
    }
    data_.writeText("data", "hiscore.lay", lay + close("Window"));
}

void ScreenFiles::settings() {
    data_.writeText("config", "DDRenderer2D.xml", empty("DDRenderer2D", {{"windowed", "TRUE"}}));
    // The player's preferences start from these; the game keeps his own in his settings.
    data_.writeText("config", "Preferences.xml",
                    empty("Preferences", {{"music.volume", "60"},
                                          {"rotation.speed", "1"},
                                          {"background.animations", "TRUE"},
                                          {"window.size", "640 480"}}));
    // The server's texts go in unparsed, port and https included; a double quote in one of them
    // makes empty() throw.
    data_.writeText("config", "HiScoreSync.xml",
                    empty("HiScoreSync", {{"server.host", server_.host},
                                          {"server.port", server_.port},
                                          {"server.path", server_.path},
                                          {"server.https", server_.https}}));
}

} // namespace assetgen
