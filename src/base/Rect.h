#pragma once
#include <cstdint>

// A rectangle whose (x, y) is its top-left corner.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    bool operator==(const Rect&) const = default;
};
