/*
 * Supplies the defaults that widgets override: a rectangle set by attribute, empty event handlers,
 * and a hit test that defers to that rectangle.
 */
#include "gui/Widget.h"
#include "io/Values.h"
#include <cstdlib>

Widget::Widget(Layout& owner, Rect rect) : rect_(rect), owner_(owner) {}

void Widget::setAttribute(const std::string& name, const std::string& value) {
    if (name == "rect") {
        values::toRect(value, rect_);
    }
}

void Widget::mousePressed(Point, const std::string&) {}
void Widget::mouseReleased(Point, const std::string&) {}
void Widget::mouseMovedOver(Point) {}
void Widget::mouseLeft() {}
void Widget::draw() {}
void Widget::update(float) {}

bool Widget::hitTest(int x, int y) {
    return rectangleHit(x, y);
}

bool Widget::rectangleHit(int x, int y) const {
    // 64-bit so that rectangles and points near the integer limits cannot overflow.
    const long long halfWidth = rect_.width / 2;
    const long long halfHeight = rect_.height / 2;
    // Distance from the centre must be under half the size, so edges miss: x 10 with width 5 gives
    // centre 12 and hits 11 to 13. A width below 2 never hits.
    return std::llabs(rect_.x + halfWidth - x) < halfWidth &&
           std::llabs(rect_.y + halfHeight - y) < halfHeight;
}
