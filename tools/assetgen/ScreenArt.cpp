/*
 * Renders the game's screens, panels, buttons and pointer and stores them in the data set as named
 * animations. A screen is drawn on a full-size canvas in screen coordinates and frozen into a
 * picture; only then are button and spark frames made, because they start from a crop of that
 * finished picture and so carry the right background with them. Full screens are taken opaque,
 * while panels are keyed so that the area around them stays transparent. Still pictures are stored
 * as animations of one frame.
 */
#include "ScreenArt.h"

#include "Canvas.h"
#include "Painter.h"
#include "Theme.h"

#include <cmath>
#include <vector>

namespace assetgen {

using geometry::Box;

namespace {

// A full cycle lasts kOverFrames * kOverDelay, 8 * 0.08 = 0.64 in the delay's unit.
constexpr int kOverFrames = 8;
constexpr float kOverDelay = 0.08f;
// One loop of the sparks lasts 32 * 0.05 = 1.6 in the same unit.
constexpr int kSparkFrames = 32;
constexpr float kSparkDelay = 0.05f;
constexpr int kLoadingFrames = 40;

// One row of a help page. On the keys page an empty key marks the continuation of the row above
// and gets no key plate.
struct HelpLine {
    const char* key;
    const char* text;
};

} // namespace

// Each step draws on canvases of its own, so none depends on a picture made by another. The second
// help page is not listed because helpPage() ends by calling keysPage().
void ScreenArt::generate() {
    gameScreen();
    loadingScreen();
    menuScreen();
    hiscoreScreen();
    blossomPanel();
    entryPanel();
    confirmPanels();
    helpPage();
    pausePanel();
    cursor();
}

// Adds three animations named after the spec: "_normal", "_over" and "_pressed". `under` must be
// the finished screen in screen coordinates, since the button's box is cut straight out of it. The
// frames are taken opaque, with that ground painted first, so they replace the whole box when
// drawn.
void ScreenArt::buttons(const Picture& under, const geometry::ButtonSpec& spec) {
    const Box b = spec.box;
    // Each frame is a canvas of the button's size, so the button is drawn at the origin rather
    // than at its screen position.
    const Box local{0, 0, b.w, b.h};
    const Picture ground = under.crop(b.x, b.y, b.w, b.h);
    auto look = [&](Painter::Look kind, double glow) {
        Canvas c(b.w, b.h);
        c.paintPicture(ground, 0, 0);
        Painter(c, fonts_).button(local, spec.label, kind, glow);
        return c.opaque();
    };
    data_.addAnimation({spec.anim + "_normal", 1.0f, {look(Painter::Look::Normal, 0)}});
    Animation over{spec.anim + "_over", kOverDelay, {}};
    for (int i = 0; i < kOverFrames; ++i) {
        // The glow starts at 1, falls to 0.5 at frame 2 and 0 at frame 4, then rises again. A
        // ninth frame would equal the first, so the loop closes without a jump.
        over.frames.push_back(look(Painter::Look::Over, 0.5 + 0.5 * std::cos(2 * M_PI * i / kOverFrames)));
    }
    data_.addAnimation(std::move(over));
    data_.addAnimation({spec.anim + "_pressed", 1.0f, {look(Painter::Look::Pressed, 1)}});
}

// Makes a looping strip of moving sparks over a trace that is already part of `under`. The sparks
// run at half the box's height, so callers draw their trace at box.y + box.h / 2.
void ScreenArt::sparks(const Picture& under, const std::string& name, Box box, bool rightwards) {
    const Picture ground = under.crop(box.x, box.y, box.w, box.h);
    Animation anim{name, kSparkDelay, {}};
    for (int i = 0; i < kSparkFrames; ++i) {
        Canvas c(box.w, box.h);
        c.paintPicture(ground, 0, 0);
        // The path reaches 30 pixels past both ends of the box, so sparks enter and leave outside
        // the visible strip. The phase goes from 0 to 31/32 and never reaches 1, which would
        // repeat frame 0.
        Painter(c, fonts_).sparks(-30, box.w + 30, box.h / 2.0, static_cast<double>(i) / kSparkFrames, 2,
                                  rightwards);
        anim.frames.push_back(c.opaque());
    }
    data_.addAnimation(std::move(anim));
}

// Stores only the box cut out of a full-screen picture. The panel must therefore be drawn at its
// real screen position, and key pixels inside the box, such as those beyond rounded corners, stay
// transparent.
Picture ScreenArt::overlay(const std::string& name, Box box, const Picture& screen) {
    data_.addAnimation({name, 1.0f, {screen.crop(box.x, box.y, box.w, box.h)}});
    return screen;
}

void ScreenArt::gameScreen() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    p.boardSockets();
    p.sidePanel({kBoard, 0, kScreenW - kBoard, kScreenH});
    p.title(562, 42, 31);
    for (auto [box, text] : {std::pair{kHudMode, "MODE"}, std::pair{kHudJoined, "JOINED"},
                             std::pair{kHudScore, "SCORE"}, std::pair{kHudTime, "TIME"}}) {
        // The caption is centred over its box, with the baseline 6 pixels above the top edge.
        p.label(box.x + box.w / 2.0, box.y - 6, 13, text, theme::kTextDim);
        p.frameBox(box);
    }
    // Same height as the sparks added below, so they travel exactly on this line.
    p.horizontalTrace(kPanelSparks.x + 4, kScreenW, kPanelSparks.y + kPanelSparks.h / 2.0);
    const Picture back = c.opaque();
    data_.addAnimation({"back", 1.0f, {back}});
    // The buttons need the finished background, so they come after the canvas has been frozen.
    for (const ButtonSpec& spec : playingButtons()) {
        buttons(back, spec);
    }
    sparks(back, "sparks_game", kPanelSparks, true);
}

void ScreenArt::loadingScreen() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    p.backdrop({0, 0, kScreenW, kScreenH}, 7);
    p.blossom(320, 150, 46);
    p.title(320, 300, 96);
    p.label(320, 344, 18, "join every trace to the source", theme::kTextDim);
    p.frameBox(kLoadingBar);
    const Picture logo = c.opaque();
    data_.addAnimation({"logo", 1.0f, {logo}});

    Animation loading{"loading", 0.05f, {}};
    const Box bar = kLoadingBar;
    for (int i = 0; i < kLoadingFrames; ++i) {
        Canvas f(bar.w, bar.h);
        // Every frame starts afresh from the logo's empty bar, so nothing of the previous fill is
        // left in it.
        f.paintPicture(logo.crop(bar.x, bar.y, bar.w, bar.h), 0, 0);
        // The 4-pixel margin on both sides leaves bar.w - 8 to fill. For a bar 208 wide the first
        // frame gets 200 * 1 / 40 = 5, raised to 6 below, and the last gets the full 200; there is
        // no empty frame.
        const double fill = (bar.w - 8) * (i + 1.0) / kLoadingFrames;
        cairo_t* cr = f.cr();
        f.roundedRect(4, 4, std::max(fill, 6.0), bar.h - 8, 4);
        // The gradient spans the whole bar rather than the filled part, so a given spot keeps its
        // colour while the fill grows past it.
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, bar.w, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, theme::kLime.r / 255.0, 1, theme::kLime.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                         theme::kCyan.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        f.colour(theme::kCore, 0.9);
        // A bright core line, 2 pixels high, that stays 2 pixels short of the fill at both ends: a
        // fill from 4 to 204 gets a core from 6 to 202.
        cairo_rectangle(cr, 6, bar.h / 2.0 - 1, std::max(fill - 4, 2.0), 2);
        cairo_fill(cr);
        loading.frames.push_back(f.opaque());
    }
    data_.addAnimation(std::move(loading));
}

void ScreenArt::menuScreen() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    p.backdrop({0, 0, kScreenW, kScreenH}, 11);
    p.blossom(84, 96, 24);
    p.blossom(556, 96, 24);
    p.title(320, 124, 84);
    // Starts at 0 and ends at the box's width, which relies on the left sparks' box beginning at
    // the screen's left edge.
    p.horizontalTrace(0, kMenuSparksLeft.w, kMenuSparksLeft.y + kMenuSparksLeft.h / 2.0);
    p.horizontalTrace(kMenuSparksRight.x, kScreenW, kMenuSparksRight.y + kMenuSparksRight.h / 2.0);
    const auto entries = menuEntries();
    cairo_t* cr = c.cr();
    // The entries are only counted here: each gets an empty plate, and its text is not part of the
    // picture.
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        const Box plate = menuPlate(i);
        c.roundedRect(plate.x, plate.y, plate.w, plate.h, 10);
        c.colour(theme::kOutline, 0.85);
        cairo_fill(cr);
        // Inset by 2.5 so the dark plate beneath shows as a rim. The path is preserved after the
        // fill because the copper stroke follows the same edge.
        c.roundedRect(plate.x + 2.5, plate.y + 2.5, plate.w - 5, plate.h - 5, 8);
        c.colour(theme::kPanel, 0.9);
        cairo_fill_preserve(cr);
        c.colour(theme::kCopper, 0.8);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    p.label(320, 470, 12,
            "turn the tiles until the whole board lights up; in EXPERT the board wraps around its edges",
            theme::kTextDim);
    const Picture menu = c.opaque();
    data_.addAnimation({"menu", 1.0f, {menu}});
    // The two strips run in opposite directions, both from the screen's edge towards the middle.
    sparks(menu, "sparks_menu_left", kMenuSparksLeft, true);
    sparks(menu, "sparks_menu_right", kMenuSparksRight, false);
}

void ScreenArt::hiscoreScreen() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    p.backdrop({0, 0, kScreenW, kScreenH}, 23);
    p.sidePanel({kBoard, 0, kScreenW - kBoard, kScreenH});
    cairo_t* cr = c.cr();
    const Box table = kHiscoreTable;
    c.roundedRect(table.x, table.y, table.w, table.h, 10);
    c.colour(theme::kOutline, 0.8);
    cairo_fill(cr);
    // The bound is inclusive, so there is one plate more than kListLength: a length of 10 would
    // give rows 0 to 10, eleven in all.
    for (int i = 0; i <= kListLength; ++i) {
        // A plate begins 1 pixel above its row's position and is kListStep - 1 high, which leaves
        // a 1-pixel gap to the next.
        const double y = kListTop + i * kListStep - 1;
        c.roundedRect(table.x + kRowPlateInset, y, table.w - 2 * kRowPlateInset, kListStep - 1, 6);
        c.colour(i % 2 == 0 ? theme::kPanel : theme::kPlateDeep, 0.95);
        cairo_fill(cr);
        // The score's slot.
        c.roundedRect(kListLeft + kScoreDisplacement - kScoreSlotMargin, y + 1, 100, 26, 4);
        c.colour(theme::kVoid, 0.9);
        cairo_fill_preserve(cr);
        c.colour(theme::kCopperDark);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    p.label(560, 40, 26, "Hiscores", theme::kLime);
    p.label(560, 64, 11, "MODE", theme::kTextDim);
    p.label(560, 224, 11, "TABLE", theme::kTextDim);
    p.horizontalTrace(kHiscoreSparks.x + 4, kScreenW, kHiscoreSparks.y + kHiscoreSparks.h / 2.0);
    const Picture hiscore = c.opaque();
    data_.addAnimation({"hiscore", 1.0f, {hiscore}});
    for (const ButtonSpec& spec : hiscoreLockButtons()) {
        buttons(hiscore, spec);
    }
    for (const ButtonSpec& spec : hiscoreButtons()) {
        buttons(hiscore, spec);
    }
    // The leave button's spec depends on how the screen was reached, so both variants are rendered
    // over the same background.
    for (HiscoreVisit visit : {HiscoreVisit::fromMenu, HiscoreVisit::afterGame}) {
        buttons(hiscore, hiscoreLeave(visit));
    }
    sparks(hiscore, "sparks_hiscore", kHiscoreSparks, false);
}

void ScreenArt::blossomPanel() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    const Box b = kBlossomPanel;
    p.panel(b);
    p.blossom(b.x + 30, b.y + 30, 13);
    p.blossom(b.x + b.w - 30, b.y + 30, 13);
    cairo_t* cr = c.cr();
    c.colour(theme::kCopper, 0.8);
    cairo_set_line_width(cr, 1.5);
    // The dividing line sits 8.5 pixels above the total score's box and stops 24 pixels short of
    // the panel on either side.
    cairo_move_to(cr, b.x + 24, kTotalScore.y - 8.5);
    cairo_line_to(cr, b.x + b.w - 24, kTotalScore.y - 8.5);
    cairo_stroke(cr);
    p.label(b.x + b.w / 2.0, b.y + b.h - 16, 12, "SPACE: next level   F1: help   M: menu", theme::kTextDim);
    // Soft edges are blended over the outline colour before the cut, so the panel's rim stays dark
    // instead of picking up the key.
    overlay("blossom_panel", b, c.keyed(theme::kOutline));
}

void ScreenArt::entryPanel() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    const Box b = kEntryPanel;
    p.panel(b);
    p.blossom(b.x + 34, b.y + 28, 14);
    p.blossom(b.x + b.w - 34, b.y + 28, 14);
    p.label(b.x + b.w / 2.0, b.y + 40, 28, "NEW HISCORE!", theme::kGold);
    for (auto [box, text] : {std::pair{kEntryName, "NAME"}, std::pair{kEntryEmail, "E-MAIL"},
                             std::pair{kEntryCountry, "COUNTRY"}}) {
        // label() centres its text, so the measured width is needed to align it right, ending 10
        // pixels before the field. With the field at 200 and a width of 60 the centre is 160 and
        // the text ends at 190. The size measured must stay the size drawn.
        const double w = c.textWidth(fonts_.comic(), 15, text);
        p.label(box.x - 10 - w / 2, box.y + box.h / 2.0 + 5, 15, text, theme::kText);
        p.field(box);
    }
    p.label(b.x + 130, b.y + b.h - 40, 12, "TAB: next field", theme::kTextDim);
    p.label(b.x + 130, b.y + b.h - 22, 12, "RETURN: save", theme::kTextDim);
    const Picture screen = c.keyed(theme::kOutline);
    overlay("entry_panel", b, screen);
    // Cut from the same picture as the panel, so the button's ground matches what lies around it.
    buttons(screen, entryOkButton());
}

// The three panels share one box and differ only in their question.
void ScreenArt::confirmPanels() {
    using namespace geometry;
    const Box b = kConfirmPanel;
    for (auto [name, question] :
         {std::pair{"confirm_menu", "Back to the menu?"}, std::pair{"confirm_exit", "Quit the game?"},
          std::pair{"confirm_restart", "Restart this level?"}}) {
        Canvas c(kScreenW, kScreenH);
        Painter p(c, fonts_);
        p.panel(b);
        p.label(b.x + b.w / 2.0, b.y + 42, 24, question, theme::kText);
        p.label(b.x + b.w / 2.0, b.y + 66, 12, "Y: yes     Esc: no", theme::kTextDim);
        const Picture screen = c.keyed(theme::kOutline);
        overlay(name, b, screen);
        // One set of button frames serves all three questions, because the ground under the
        // buttons is the same in each; this holds only while the question's text stays clear of
        // them. The name is a char pointer, so it is wrapped in a string to compare the
        // characters, not the addresses.
        if (std::string(name) == "confirm_menu") {
            for (const ButtonSpec& spec : confirmButtons()) {
                buttons(screen, spec);
            }
        }
    }
}

void ScreenArt::helpPage() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    const Box b = kHelpPanel;
    p.panel(b);
    p.label(b.x + b.w / 2.0, b.y + 42, 30, "How to play", theme::kLime);
    cairo_font_face_t* sans = fonts_.sans();
    cairo_font_face_t* bold = fonts_.sansBold();
    const char* intro[] = {
        "Every tile carries copper traces. Turn the tiles so that all",
        "traces join up with the source: joined traces light up.",
        "When every tile is lit the board blossoms. You score for the",
        "layout, for the turns you saved and for speed: there is no",
        "time limit, but the sooner you finish, the bigger the bonus.",
        "In EXPERT the board wraps around (a trace leaving one edge",
        "joins the far edge); its hiscores stay on this computer.",
    };
    // Spaced so that the last key's line ends well above the buttons.
    double y = b.y + 68;
    for (const char* line : intro) {
        c.colour(theme::kText);
        c.text(sans, 13, b.x + 24, y, line);
        y += 16;
    }
    // Seven intro lines of 16 bring y from b.y + 68 to b.y + 180. With this gap the first key's
    // baseline is b.y + 186 and the eleventh's, at 20 per row, b.y + 386; a new row pushes the
    // last one down towards the buttons.
    y += 6;
    const HelpLine lines[] = {
        {"Left button", "turn a tile a quarter anticlockwise"},
        {"Right button", "turn a tile a quarter clockwise"},
        {"Space", "new level"},
        {"Escape / M", "back to the menu"},
        {"Q", "quit the game"},
        {"F1", "this help"},
        {"G", "give up: show the solution"},
        {"Tab", "background animations on / off"},
        {"<  /  >", "turn tiles slower / faster"},
        {"+  /  -", "volume up / down"},
        {"Alt+Enter", "window / full screen"},
    };
    cairo_t* cr = c.cr();
    for (const HelpLine& line : lines) {
        c.roundedRect(b.x + 22, y - 13, 118, 18, 4);
        c.colour(theme::kVoid);
        cairo_fill_preserve(cr);
        c.colour(theme::kCopper, 0.9);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        c.colour(theme::kLime);
        const double w = c.textWidth(bold, 12, line.key);
        // The plate runs from 22 to 140, so its middle is 81. Rounding starts the text on a whole
        // pixel.
        c.text(bold, 12, std::round(b.x + 81 - w / 2), y, line.key);
        c.colour(theme::kText);
        c.text(sans, 13, b.x + 152, y, line.text);
        y += 20;
    }
    p.label(b.x + 126, b.y + b.h - 20, 12, "Esc or OK returns to the game", theme::kTextDim);
    const Picture screen = c.keyed(theme::kOutline);
    overlay("help_page", b, screen);
    buttons(screen, helpOkButton());
    buttons(screen, helpMoreButton());
    // The second page uses the same panel box, but has its own canvas and key list.
    keysPage();
}

void ScreenArt::keysPage() {
    using namespace geometry;
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    const Box b = kHelpPanel;
    p.panel(b);
    p.label(b.x + b.w / 2.0, b.y + 42, 30, "More keys", theme::kLime);
    cairo_font_face_t* sans = fonts_.sans();
    cairo_font_face_t* bold = fonts_.sansBold();
    const HelpLine lines[] = {
        {"Arrow keys", "move the frame over the board"},
        {"X / Return", "turn the framed tile clockwise"},
        {"Z / BackSpace", "turn it anticlockwise"},
        {"L / Shift+Left", "lock or unlock the framed tile, or"},
        {"", "the one clicked: it ignores every turn"},
        {"P", "pause: any key or click goes on"},
        {"U / Ctrl+Z", "undo the last turn (counts a turn)"},
        {"Shift+U / Ctrl+Y", "redo it (counts a turn)"},
        {"R", "restart: every tile as it started"},
        {"Arrows, Return", "pick and press a screen's button"},
        {"Tap / hold", "touch: left / right button"},
        {"Two fingers", "tap: lock or unlock a tile"},
        {"Gamepad", "d-pad frame, A/B turn, X lock, Y undo"},
    };
    // Thirteen rows of 19 and the gap of 14 after them put the closing paragraph's first baseline
    // at b.y + 76 + 247 + 14 = b.y + 337, and its fourth line at b.y + 388.
    double y = b.y + 76;
    cairo_t* cr = c.cr();
    for (const HelpLine& line : lines) {
        // A continuation row skips the plate but still draws its text and advances y, so it lines
        // up under the row it continues.
        if (*line.key != '\0') {
            c.roundedRect(b.x + 22, y - 13, 146, 17, 4);
            c.colour(theme::kVoid);
            cairo_fill_preserve(cr);
            c.colour(theme::kCopper, 0.9);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            c.colour(theme::kLime);
            const double w = c.textWidth(bold, 12, line.key);
            // This page's plates are wider, from 22 to 168, hence the middle at 95.
            c.text(bold, 12, std::round(b.x + 95 - w / 2), y, line.key);
        }
        c.colour(theme::kText);
        c.text(sans, 13, b.x + 178, y, line.text);
        y += 19;
    }
    y += 14;
    const char* keeping[] = {
        "A level you leave unsolved is kept: choose its mode",
        "again and you go on where you stopped, with its",
        "tiles, locks, turns and time. Solving it, giving up or",
        "a new level lets it go. Leaving the window pauses.",
    };
    for (const char* line : keeping) {
        c.colour(theme::kText);
        c.text(sans, 13, b.x + 24, y, line);
        y += 17;
    }
    p.label(b.x + 126, b.y + b.h - 20, 12, "Esc or OK returns to the game", theme::kTextDim);
    const Picture screen = c.keyed(theme::kOutline);
    overlay("help_keys", b, screen);
    buttons(screen, helpBackButton());
}

void ScreenArt::pausePanel() {
    using namespace geometry;
    // Covers the whole board: a paused level shows nothing to think over.
    Canvas c(kScreenW, kScreenH);
    Painter p(c, fonts_);
    const Box board{0, 0, kBoard, kBoard};
    p.backdrop(board, 7);
    // Spans x from 80 to 400, so its middle is 240, where both labels are centred.
    p.panel({80, 176, 320, 128});
    p.label(240, 240, 40, "PAUSED", theme::kLime);
    p.label(240, 276, 14, "any key or click goes on", theme::kText);
    // Only the board's square was painted on the screen-sized canvas, so the rest is cropped away.
    // Taking it opaque leaves no key pixel through which the tiles could show.
    data_.addAnimation({"pause_panel", 1.0f, {c.opaque().crop(board.x, board.y, board.w, board.h)}});
}

void ScreenArt::cursor() {
    // The game draws the frame 32 pixels up and left of the pointer, and a button's tool-tip fills
    // the 15 rows right above the pointer: everything lies at or below the pointer's row, so no tip
    // is ever covered. The arrow's tip is the pointer; a spark pulses off its tail.
    constexpr double kHot = 32;
    Animation anim{"cursor", 0.08f, {}};
    constexpr int kFrames = 10;
    for (int i = 0; i < kFrames; ++i) {
        // The pulse is 1 at frame 0 and 0 at frame 5, and a frame 10 would match frame 0.
        const double pulse = 0.5 + 0.5 * std::cos(2 * M_PI * i / kFrames);
        Canvas c(64, 64);
        cairo_t* cr = c.cr();
        // Restricts drawing to the lower right quarter, so neither the outline's mitred corner nor
        // its soft edge can spill above or left of the pointer.
        cairo_rectangle(cr, kHot, kHot, 64 - kHot, 64 - kHot);
        cairo_clip(cr);
        // The fill's tip sits inside the outline, so the outline's corner is the pointer's pixel.
        const double x = kHot + 1.5;
        const double y = kHot + 1.5;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x, y + 18);
        cairo_line_to(cr, x + 4.5, y + 13.5);
        cairo_line_to(cr, x + 8, y + 21);
        cairo_line_to(cr, x + 11, y + 19.5);
        cairo_line_to(cr, x + 7.5, y + 12.5);
        cairo_line_to(cr, x + 13, y + 12.5);
        cairo_close_path(cr);
        c.colour(theme::kOutline);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        // Stroked before the fill, which then covers the inner half of the 3-pixel line and leaves
        // a rim of 1.5 outside the arrow.
        cairo_stroke_preserve(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(x, y, x + 10, y + 21);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.5, theme::kLime.r / 255.0, 1, theme::kLime.b / 255.0);
        cairo_pattern_add_color_stop_rgb(g, 1, theme::kCyan.r / 255.0, theme::kCyan.g / 255.0,
                                         theme::kCyan.b / 255.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        const double sparkX = x + 14.5;
        const double sparkY = y + 22.5;
        // The spark's centre is at (48, 56) and its radius goes from 2.6 to 3.8, so it stays
        // inside the 64-pixel frame. The inner disc grows by the same amount, which keeps the dark
        // ring 1.3 wide throughout.
        cairo_arc(cr, sparkX, sparkY, 2.6 + 1.2 * pulse, 0, 2 * M_PI);
        c.colour(theme::kOutline);
        cairo_fill(cr);
        cairo_arc(cr, sparkX, sparkY, 1.3 + 1.2 * pulse, 0, 2 * M_PI);
        // Frames 8, 9, 0, 1 and 2 get the core colour, and frames 3 to 7 the lime one.
        c.colour(pulse > 0.5 ? theme::kCore : theme::kLime);
        cairo_fill(cr);
        anim.frames.push_back(c.keyed(theme::kOutline));
    }
    data_.addAnimation(std::move(anim));
}

} // namespace assetgen
