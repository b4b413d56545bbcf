/*
 * Owns a screen's widgets and passes mouse events, updates and drawing on to them. Events go by
 * hit test to a single widget, in its own coordinates, and the layout remembers which one was
 * hovered or pressed so that it can be told when the pointer leaves or the button comes up
 * elsewhere. Actions travel the other way, from widget through deliver to the listener.
 */
#include "gui/Layout.h"
#include "gui/ActionListener.h"
#include "gui/Button.h"
#include "gui/Widget.h"
#include "io/XmlReader.h"

namespace {
constexpr Rect fileButtonRect{0, 0, 100, 100};
}

Layout::Layout(ActionListener& listener, const std::string& name) : listener_(listener) {
    if (!name.empty()) {
        XmlReader::load(name + ".lay", *this);
    }
}

Layout::~Layout() {
    // The raw pointers refer to widgets owned by the vector, so they are cleared before those are
    // destroyed, first to last.
    hovered_ = pressed_ = released_ = nullptr;
    while (!widgets_.empty()) {
        widgets_.erase(widgets_.begin());
    }
}

int Layout::readChild(XmlReader& reader, const std::string& name) {
    if (name == "Window") {
        return reader.readElement(*this);
    }
    if (name == "Button") {
        // The button starts with the default rectangle and keeps it unless its element sets a
        // "rect" attribute.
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
    // A point at 130, 70 over a widget placed at 100, 50 becomes 30, 20.
    return {point.x - widget.rect().x, point.y - widget.rect().y};
}

void Layout::mousePressed(Point point, const std::string& button) {
    pressed_ = widgetAt(point);
    if (pressed_) {
        pressed_->mousePressed(relative(point, *pressed_), button);
    }
}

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
    // The old widget hears that the pointer left before the new one hears of the move. Moves
    // within one widget are passed on too, which restarts a button's tip delay.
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
    listener_.onAction(action);
}
