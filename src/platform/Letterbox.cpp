/*
 * Fits the picture into an output once, at construction, then maps positions both ways in integer
 * arithmetic. toPicture rounds down while firstColumnShowing and firstRowShowing round up, which
 * makes the two directions agree on every edge. An output without area leaves the picture
 * rectangle at its defaults, and toPicture then answers a default Point instead of dividing by
 * zero.
 */
#include "platform/Letterbox.h"
#include <cstdint>

namespace {
// Rounds towards minus infinity, so that positions left of or above the picture stay outside.
std::int32_t floorDivide(std::int64_t numerator, std::int64_t denominator) {
    // Division truncates towards zero, so -1 / 3 gives 0; as 0 * 3 > -1, the result drops to -1.
    // The denominator must be positive.
    const std::int64_t quotient = numerator / denominator;
    return static_cast<std::int32_t>(quotient * denominator > numerator ? quotient - 1 : quotient);
}

std::int32_t ceilDivide(std::int64_t numerator, std::int64_t denominator) {
    return -floorDivide(-numerator, denominator);
}
} // namespace

Letterbox::Letterbox(Point output) : output_(output) {
    if (output.x <= 0 || output.y <= 0) {
        return;
    }
    const std::int64_t widthForHeight = std::int64_t{output.y} * picture::width / picture::height;
    if (widthForHeight <= output.x) {
        // Bars left and right (or none).
        picture_.width = static_cast<std::int32_t>(widthForHeight);
        picture_.height = output.y;
    } else {
        picture_.width = output.x;
        picture_.height =
            static_cast<std::int32_t>(std::int64_t{output.x} * picture::height / picture::width);
    }
    picture_.x = (output.x - picture_.width) / 2;
    picture_.y = (output.y - picture_.height) / 2;
}

bool Letterbox::isOneToOne() const {
    return picture_.width == picture::width && picture_.height == picture::height;
}

Point Letterbox::toPicture(Point outputPosition) const {
    if (picture_.width <= 0 || picture_.height <= 0) {
        return {};
    }
    return {floorDivide(std::int64_t{outputPosition.x - picture_.x} * picture::width, picture_.width),
            floorDivide(std::int64_t{outputPosition.y - picture_.y} * picture::height, picture_.height)};
}

std::int32_t Letterbox::firstColumnShowing(std::int32_t x) const {
    // With the picture 320 wide, columns 1 and 2 both start at offset 1, so column 1 has an empty
    // range and is not shown.
    return picture_.x + ceilDivide(std::int64_t{x} * picture_.width, picture::width);
}

std::int32_t Letterbox::firstRowShowing(std::int32_t y) const {
    return picture_.y + ceilDivide(std::int64_t{y} * picture_.height, picture::height);
}
