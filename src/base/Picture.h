#pragma once
#include <cstdint>

// The size of the picture the game draws, whatever the window or screen shows it on.
namespace picture {
inline constexpr std::int32_t width = 640;
inline constexpr std::int32_t height = 480;
} // namespace picture
