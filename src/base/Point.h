#pragma once
#include <cstdint>

// A position in pixels of the 640 x 480 picture (or of the window's client area), y downwards.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    bool operator==(const Point&) const = default;
};
