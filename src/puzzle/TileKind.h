#pragma once
#include <cstdint>

// Which sides of a tile carry a conductor. The values are fixed: they are the kinds' numbers.
enum class TileKind : std::int32_t { cross = 0, triway = 1, straight = 2, bent = 3, end = 4, none = 5 };
