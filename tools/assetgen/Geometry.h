#pragma once

#include "base/Picture.h"
#include <string>
#include <vector>

// Where things sit on the 640 x 480 screen. The pictures and the screen files are both made from
// these numbers, so a text box painted in a picture and the rectangle the game draws into agree.
namespace assetgen::geometry {

struct Box {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct ButtonSpec {
    std::string anim; // animations anim + "_normal", "_over", "_pressed"
    std::string label;
    std::string action;
    std::string hint;
    Box box;
};

inline constexpr int kScreenW = picture::width;
inline constexpr int kScreenH = picture::height;
inline constexpr int kBoard = 480;
inline constexpr int kTile = 32;

// Game screen side panel: under the title the mode, the joined count, the score and the time,
// each a labelled box, then the buttons and the sparks' trace.
inline constexpr Box kHudMode{492, 70, 136, 32};
inline constexpr Box kHudJoined{492, 124, 136, 32};
inline constexpr Box kHudScore{492, 178, 136, 32};
inline constexpr Box kHudTime{492, 232, 136, 32};
inline constexpr int kPanelButtonsTop = 276;
inline constexpr Box kPanelSparks{480, 450, 160, 30};

std::vector<ButtonSpec> playingButtons();
// The same without "giveup" (the board is solved), moved up to close the gap.
std::vector<ButtonSpec> afterLevelButtons();

// Overlays drawn over the board. The tally sits at the top of the board and the name entry
// below it, so the bonuses and the total stay readable while a hiscore is entered.
inline constexpr Box kBlossomPanel{70, 8, 340, 204};
inline constexpr Box kCongratulations{90, 18, 300, 34};
inline constexpr Box kBonusLayout{96, 56, 288, 26};
inline constexpr Box kBonusRotation{96, 82, 288, 26};
inline constexpr Box kBonusTime{96, 108, 288, 26};
inline constexpr Box kTotalScore{96, 146, 288, 34};

// The painted fields; the rectangles the game types into are narrower (see ScreenFiles), so the
// last character the game accepts and the caret after it stay on the field.
inline constexpr Box kEntryPanel{12, 222, 456, 226};
inline constexpr Box kEntryName{112, 276, 342, 30};
inline constexpr Box kEntryEmail{112, 312, 342, 30};
inline constexpr Box kEntryCountry{112, 348, 342, 30};
inline constexpr int kFieldMargin = 6;
// The rectangle the game types into inside a painted field: a margin on the left, and room on the
// right for one more glyph (the rule accepts a character while the text is narrower than the
// rectangle) and the caret.
Box typingArea(Box field, int widestGlyph, int caretWidth);
ButtonSpec entryOkButton();

inline constexpr Box kConfirmPanel{100, 176, 280, 128};
std::vector<ButtonSpec> confirmButtons();

inline constexpr Box kHelpPanel{16, 16, 448, 448};
ButtonSpec helpOkButton();
// The button from the first help page to the second, and back.
ButtonSpec helpMoreButton();
ButtonSpec helpBackButton();

// Loading screen.
inline constexpr Box kLoadingBar{170, 392, 300, 22};

// Menu: plates painted in the background; each plate is a text button whose caption starts with
// a bullet glyph of the menu fonts, so the bullet lights up with the caption.
struct MenuEntry {
    std::string text;
    std::string action;
};
std::vector<MenuEntry> menuEntries();
Box menuPlate(int index);
// A byte no typed or written text of the game uses.
inline constexpr char kMenuBullet = '\x95';
inline constexpr int kMenuBulletWidth = 50;
inline constexpr int kMenuBulletCentre = 26; // from the glyph's left edge
inline constexpr Box kMenuSparksLeft{0, 216, 204, 48};
inline constexpr Box kMenuSparksRight{436, 360, 204, 48};

// Hiscore screen.
inline constexpr int kListLeft = 26;
inline constexpr int kListTop = 18;
inline constexpr int kListStep = 44;
inline constexpr int kListLength = 9;
inline constexpr int kScoreDisplacement = 348;
// The plate behind the rows; each row's plate lies inset in it, and each row's score in a slot
// that starts a margin left of the score.
inline constexpr Box kHiscoreTable{10, 8, 464, 446};
inline constexpr int kRowPlateInset = 6;
inline constexpr int kScoreSlotMargin = 6;
// Where the game draws a row's second line (country and e-mail), from the row's left edge.
inline constexpr int kSecondLineIndent = 38;
// The row text (place and name) ends a margin before the score's slot.
inline constexpr int kListNameWidth = kScoreDisplacement - 2 * kScoreSlotMargin;
// The second line ends a margin before the right end of its row's plate; the country takes at
// most this much of it, and the e-mail, last on the line, what the country leaves.
inline constexpr int kSecondLineRight = kHiscoreTable.x + kHiscoreTable.w - kRowPlateInset - 8;
inline constexpr int kListCountryWidth = 110;
std::vector<ButtonSpec> hiscoreLockButtons();
std::vector<ButtonSpec> hiscoreButtons();
// The way out: its action "menu" goes back to the menu when the screen was opened from there,
// and into a new game of the same mode after a new hiscore, so each case has its own button.
enum class HiscoreVisit { fromMenu, afterGame };
ButtonSpec hiscoreLeave(HiscoreVisit visit);
inline constexpr Box kHiscoreSparks{480, 352, 160, 48};

} // namespace assetgen::geometry
