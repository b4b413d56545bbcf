/*
 * Compile-time colours with channels from 0 to 255, shared so that one edit here recolours the art
 * drawn with them. TileArt.cpp divides the channels by 255 where a cairo gradient wants 0 to 1.
 */
#pragma once

#include "Picture.h"

// The palette of a circuit board at night: deep teal plates, copper traces, lime-to-cyan current.
namespace assetgen::theme {

inline constexpr Rgb kVoid{4, 10, 14};
inline constexpr Rgb kPlateDeep{7, 18, 24};
inline constexpr Rgb kPlate{13, 36, 44};
inline constexpr Rgb kPlateLight{24, 58, 66};
inline constexpr Rgb kGrid{17, 44, 52};
inline constexpr Rgb kCopper{190, 116, 56};
inline constexpr Rgb kCopperLight{238, 170, 98};
inline constexpr Rgb kCopperDark{92, 54, 26};
// Also the argument to Canvas::keyed for the lock and the cursor, so a change reaches more than
// dark edges.
inline constexpr Rgb kOutline{6, 8, 10};
inline constexpr Rgb kLime{150, 255, 70};
inline constexpr Rgb kCyan{60, 226, 255};
inline constexpr Rgb kCore{242, 255, 238};
inline constexpr Rgb kPanel{11, 28, 36};
inline constexpr Rgb kPanelLight{22, 54, 64};
inline constexpr Rgb kText{222, 238, 232};
inline constexpr Rgb kTextDim{120, 150, 150};
inline constexpr Rgb kGold{255, 212, 96};
inline constexpr Rgb kRed{255, 92, 64};
inline constexpr Rgb kHintBox{255, 255, 0};
inline constexpr Rgb kHintText{24, 20, 8};

} // namespace assetgen::theme
