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

// Game screen side panel.
inline constexpr Box kHudJoined{492, 80, 136, 32};
inline constexpr Box kHudScore{492, 140, 136, 32};
inline constexpr Box kHudTime{492, 200, 136, 32};
inline constexpr Box kPanelSparks{480, 432, 160, 48};

std::vector<ButtonSpec> playingButtons();
// The same without "giveup" (the board is solved), moved up to close the gap.
std::vector<ButtonSpec> afterLevelButtons();

// Overlays drawn over the board.
inline constexpr Box kBlossomPanel{70, 104, 340, 264};
inline constexpr Box kCongratulations{90, 118, 300, 36};
inline constexpr Box kBonusLayout{96, 172, 288, 28};
inline constexpr Box kBonusRotation{96, 204, 288, 28};
inline constexpr Box kBonusTime{96, 236, 288, 28};
inline constexpr Box kTotalScore{96, 284, 288, 36};

inline constexpr Box kEntryPanel{56, 96, 368, 280};
inline constexpr Box kEntryName{176, 170, 226, 30};
inline constexpr Box kEntryEmail{176, 212, 226, 30};
inline constexpr Box kEntryCountry{176, 254, 226, 30};
ButtonSpec entryOkButton();

inline constexpr Box kConfirmPanel{100, 176, 280, 128};
std::vector<ButtonSpec> confirmButtons();

inline constexpr Box kHelpPanel{16, 16, 448, 448};
ButtonSpec helpOkButton();

// Loading screen.
inline constexpr Box kLoadingBar{170, 392, 300, 22};

// Menu: plates painted in the background, captions drawn by the game.
struct MenuEntry {
    std::string text;
    std::string action;
};
std::vector<MenuEntry> menuEntries();
Box menuPlate(int index);
Box menuCaption(int index);
inline constexpr Box kMenuSparksLeft{0, 216, 204, 48};
inline constexpr Box kMenuSparksRight{436, 360, 204, 48};

// Hiscore screen.
inline constexpr int kListLeft = 26;
inline constexpr int kListTop = 18;
inline constexpr int kListStep = 44;
inline constexpr int kListLength = 9;
inline constexpr int kScoreDisplacement = 348;
std::vector<ButtonSpec> hiscoreLockButtons();
std::vector<ButtonSpec> hiscoreButtons();
inline constexpr Box kHiscoreSparks{480, 336, 160, 48};

} // namespace assetgen::geometry
