/*
 * Keeps a screen's widgets in one list and hands them input, drawing and time steps. A mouse point
 * goes through widgetAt to find its receiver and through relative to become that widget's own
 * coordinates. Arrow keys move the same hovered_ pointer that mouse moves set, so either can carry
 * on from the other. Actions come back through deliver, whose listener may destroy the layout;
 * pressFocused learns of that through the flag behind delivered_.
 */
#include "gui/Layout.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/Widget.h"
#include "io/XmlReader.h"
#include <algorithm>
#include <utility>

namespace {
// Where a button from a file starts out, before its attributes are read.
constexpr Rect fileButtonRect{0, 0, 100, 100};
// The mouse button a keyboard press stands for.
constexpr const char* clickButton = "Left";
} // namespace

Layout::Layout(ActionListener& listener, const std::string& name) : listener_(listener) {
    if (!name.empty()) {
        XmlReader::load(name + ".lay", *this);
    }
}

Layout::~Layout() {
    // Cleared first so that no pointer to a destroyed widget is left while the list empties. The
    // loop destroys the widgets in the order they were added, which the vector's own destructor
    // would not promise.
    hovered_ = pressed_ = released_ = nullptr;
    while (!widgets_.empty()) {
        widgets_.erase(widgets_.begin());
    }
}

int Layout::readChild(XmlReader& reader, const std::string& name) {
    if (name == "Window") {
        // The window is read into this same layout, so buttons inside it come back to this method
        // and join the same flat list.
        return reader.readElement(*this);
    }
    if (name == "Button") {
        return reader.readElement(create<Button>(fileButtonRect));
    }
    return Serializable::readChild(reader, name);
}

void Layout::adopt(std::unique_ptr<Widget> widget) {
    widgets_.push_back(std::move(widget));
}

Widget* Layout::widgetAt(Point point) const {
    for (const auto& widget : widgets_) {
        if (widget->hitTest(point.x, point.y)) {
            return widget.get();
        }
    }
    return nullptr;
}

Point Layout::relative(Point point, const Widget& widget) {
    // The screen point (130, 45) on a widget at (100, 40) becomes (30, 5).
    return {point.x - widget.rect().x, point.y - widget.rect().y};
}

void Layout::mousePressed(Point point, const std::string& button) {
    // A press that hits nothing clears the pointer, so the next release does not reach a widget
    // pressed earlier.
    pressed_ = widgetAt(point);
    if (pressed_) {
        pressed_->mousePressed(relative(point, *pressed_), button);
    }
}

// The widget under the pointer and the one that took the press both hear the release, once if they
// are the same. For the latter the point may lie outside its rectangle.
void Layout::mouseReleased(Point point, const std::string& button) {
    Widget* hit = widgetAt(point);
    released_ = hit;
    if (hit) {
        hit->mouseReleased(relative(point, *hit), button);
    }
    if (pressed_ && pressed_ != hit) {
        pressed_->mouseReleased(relative(point, *pressed_), button);
    }
}

void Layout::mouseMoved(Point point) {
    Widget* hit = widgetAt(point);
    if (hovered_ && hovered_ != hit) {
        hovered_->mouseLeft();
    }
    hovered_ = hit;
    if (hit) {
        hit->mouseMovedOver(relative(point, *hit));
    }
}

void Layout::mouseLeft() {
    if (hovered_) {
        hovered_->mouseLeft();
        hovered_ = nullptr;
    }
}

void Layout::draw() {
    for (const auto& widget : widgets_) {
        widget->draw();
    }
}

void Layout::update(float dt) {
    for (const auto& widget : widgets_) {
        widget->update(dt);
    }
}

void Layout::deliver(const std::string& action) {
    // Raised before the listener runs, since this object may be gone afterwards.
    if (delivered_) {
        *delivered_ = true;
        delivered_ = nullptr;
    }
    listener_.onAction(action);
}

bool Layout::keyPressed(const std::string& key) {
    // An arrow counts as used even when there is no widget to focus.
    if (key == "DownArrow" || key == "RightArrow") {
        moveFocus(1);
        return true;
    }
    if (key == "UpArrow" || key == "LeftArrow") {
        moveFocus(-1);
        return true;
    }
    if ((key == "Return" || key == "Space") && hovered_) {
        pressFocused();
        return true;
    }
    return false;
}

std::vector<Widget*> Layout::readingOrder() const {
    std::vector<Widget*> order;
    for (const auto& widget : widgets_) {
        order.push_back(widget.get());
    }
    // Rows are compared by exact y: a widget at x 200, y 50 comes before one at x 10, y 51.
    // Widgets at the same position keep their list order.
    std::stable_sort(order.begin(), order.end(), [](const Widget* a, const Widget* b) {
        return std::pair(a->rect().y, a->rect().x) < std::pair(b->rect().y, b->rect().x);
    });
    return order;
}

void Layout::moveFocus(int step) {
    const std::vector<Widget*> order = readingOrder();
    if (order.empty()) {
        return;
    }
    const auto at = std::find(order.begin(), order.end(), hovered_);
    // With nothing focused, the backward arrows also start at the first widget, not the last.
    if (at == order.end()) {
        focus(*order.front());
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(order.size());
    // Adding count keeps the dividend from going negative: with three widgets, a step of -1 from 0
    // gives (0 - 1 + 3) % 3 = 2, and a step of 1 from 2 gives 6 % 3 = 0.
    const std::ptrdiff_t next = ((at - order.begin()) + step + count) % count;
    focus(*order[static_cast<std::size_t>(next)]);
}

void Layout::focus(Widget& widget) {
    if (hovered_ && hovered_ != &widget) {
        hovered_->mouseLeft();
    }
    hovered_ = &widget;
    widget.mouseMovedOver(restingPoint(widget));
}

Point Layout::restingPoint(const Widget& widget) {
    // A tool-tip is drawn in the rows above the pointer: from here it covers neither the button's
    // caption nor its neighbours in the same row.
    return {widget.rect().width / 2, 1};
}

void Layout::pressFocused() {
    Widget& widget = *hovered_;
    const Point at = restingPoint(widget);
    // A local, so it can still be read when the layout has been destroyed.
    bool delivered = false;
    delivered_ = &delivered;
    pressed_ = &widget;
    widget.mousePressed(at, clickButton);
    // A widget such as LockButton delivers on the press. No member may be touched then, and the
    // release is not sent.
    if (delivered) {
        return;
    }
    released_ = &widget;
    widget.mouseReleased(at, clickButton);
    // Without a delivery the layout still exists and delivered_ still points at the local, so it
    // must be cleared before returning. After a delivery, deliver has already done so.
    if (!delivered) {
        delivered_ = nullptr;
    }
}
