/*
 * Keeps the point from attribute "p" and ignores every other attribute.
 */
#include "media/AnimationFrame.h"
#include "io/Values.h"

void AnimationFrame::setAttribute(const std::string& name, const std::string& value) {
    if (name == "p") {
        position_ = Point{};
        values::toPoint(value, position_);
    }
}
