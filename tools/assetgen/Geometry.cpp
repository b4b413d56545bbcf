/*
 * Builds the button lists and the boxes that depend on an argument, in pixels of the 640 x 480
 * screen. The lists are made afresh on each call, so afterLevelButtons can rework the result of
 * playingButtons without touching it. Most boxes are plain numbers that fit the header's panels
 * and sparks by value only, so moving one of those means checking the boxes here too.
 */
#include "Geometry.h"

namespace assetgen::geometry {

std::vector<ButtonSpec> playingButtons() {
    // Buttons are 30 high, so a step of 36 leaves gaps of 6. The fifth starts at 276 + 4 * 36 =
    // 420 and ends at 450, just where kPanelSparks begins.
    constexpr int step = 36;
    constexpr int top = kPanelButtonsTop;
    return {
        {"btn_again", "NEW LEVEL", "again", "Start a new level", {492, top, 136, 30}},
        {"btn_giveup", "GIVE UP", "giveup", "Show the solution", {492, top + step, 136, 30}},
        {"btn_hint", "HELP", "hint", "How to play (F1)", {492, top + 2 * step, 136, 30}},
        {"btn_menu", "MENU", "menu", "Back to the menu", {492, top + 3 * step, 136, 30}},
        {"btn_exit", "QUIT", "exit", "Quit the game", {492, top + 4 * step, 136, 30}},
    };
}

std::vector<ButtonSpec> afterLevelButtons() {
    std::vector<ButtonSpec> buttons;
    for (const ButtonSpec& spec : playingButtons()) {
        if (spec.action != "giveup") {
            buttons.push_back(spec);
        }
    }
    buttons.front().hint = "Play the next level (Space)";
    // The panel behind the buttons only shades from left to right, so the pictures fit anywhere in
    // the column.
    for (size_t i = 1; i < buttons.size(); ++i) {
        // Same step as in playingButtons. Without "giveup" the tops become 276, 312, 348 and 384.
        buttons[i].box.y = buttons[i - 1].box.y + 36;
    }
    return buttons;
}

// With a field 342 wide, a widest glyph of 20 and a caret of 10, the area is 300 wide. A text of
// 299 may still take one glyph and the caret, ending 335 from the field's left edge.
Box typingArea(Box field, int widestGlyph, int caretWidth) {
    return {field.x + kFieldMargin, field.y, field.w - 2 * kFieldMargin - widestGlyph - caretWidth, field.h};
}

ButtonSpec entryOkButton() {
    return {"btn_entry_ok", "OK", "ok", "Save your hiscore", {344, 400, 104, 32}};
}

std::vector<ButtonSpec> confirmButtons() {
    return {
        {"btn_yes", "YES", "yes", "Yes (Y)", {130, 254, 100, 32}},
        {"btn_no", "NO", "no", "No (Esc)", {250, 254, 100, 32}},
    };
}

ButtonSpec helpOkButton() {
    return {"btn_help_ok", "OK", "ok", "Back to the game (Esc)", {360, 420, 88, 30}};
}

ButtonSpec helpMoreButton() {
    return {"btn_help_more", "MORE", "page", "More keys: the keyboard, locks, pausing", {262, 420, 88, 30}};
}

ButtonSpec helpBackButton() {
    return {"btn_help_back", "BACK", "page", "The first page of the help", {262, 420, 88, 30}};
}

std::vector<MenuEntry> menuEntries() {
    return {{"EASY", "easy"},     {"NORMAL", "normal"},    {"HARD", "hard"},
            {"EXPERT", "expert"}, {"HISCORES", "hiscore"}, {"EXIT", "exit"}};
}

// The index is the position in menuEntries. Plates are 40 high with gaps of 8: the first starts at
// 172, the sixth at 412.
Box menuPlate(int index) {
    return {204, 172 + index * 48, 232, 40};
}

std::vector<ButtonSpec> hiscoreLockButtons() {
    return {
        {"btn_hs_easy", "EASY", "easy", "", {494, 72, 132, 30}},
        {"btn_hs_normal", "NORMAL", "normal", "", {494, 106, 132, 30}},
        {"btn_hs_hard", "HARD", "hard", "", {494, 140, 132, 30}},
        {"btn_hs_expert", "EXPERT", "expert", "", {494, 174, 132, 30}},
        {"btn_hs_local", "LOCAL", "local", "", {494, 230, 132, 30}},
        {"btn_hs_global", "GLOBAL", "global", "", {494, 264, 132, 30}},
    };
}

// The hiscore rows are drawn after the buttons, over any tool-tip that reaches left into the
// table; these tips stay short so that, from the middle of a button, they end right of the scores.
std::vector<ButtonSpec> hiscoreButtons() {
    return {
        {"btn_hs_sync", "EXCHANGE", "synchronize", "Sync with the server", {494, 322, 132, 30}},
    };
}

// Both buttons share one box, from y = 400, where kHiscoreSparks ends.
ButtonSpec hiscoreLeave(HiscoreVisit visit) {
    constexpr Box place{494, 400, 132, 30};
    if (visit == HiscoreVisit::afterGame) {
        return {"btn_hs_again", "NEW GAME", "menu", "New game in this mode", place};
    }
    return {"btn_hs_menu", "MENU", "menu", "Back to the menu", place};
}

} // namespace assetgen::geometry
