/*
 * Converts sizes between 100 % and screen pixels with one rounding ratio, at a scale clamped on
 * construction.
 */
#include "platform/WindowScale.h"
#include <algorithm>
#include <cstdint>

namespace {
constexpr int largest = 5 * WindowScale::unscaled;

std::int32_t scaled(std::int32_t length, int to, int from) {
    // Adding half the divisor rounds to nearest: at 144 dpi, 101 becomes 152, and 152 comes back
    // as 101.
    return static_cast<std::int32_t>((std::int64_t{length} * to + from / 2) / from);
}
} // namespace

WindowScale::WindowScale(int dotsPerInch) : dotsPerInch_(std::clamp(dotsPerInch, unscaled, largest)) {}

Point WindowScale::toScreen(Point size) const {
    return {scaled(size.x, dotsPerInch_, unscaled), scaled(size.y, dotsPerInch_, unscaled)};
}

Point WindowScale::fromScreen(Point size) const {
    return {scaled(size.x, unscaled, dotsPerInch_), scaled(size.y, unscaled, dotsPerInch_)};
}
