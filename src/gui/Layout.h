#pragma once
#include "base/Point.h"
#include "io/Serializable.h"
#include <memory>
#include <string>
#include <vector>

class ActionListener;
class Widget;

// The widgets of one screen, read from "<name>.lay" or added by the screen. Routes the mouse to
// the first widget hit (earlier widgets win where they overlap; later ones are drawn on top) and
// passes the action a widget reports to the screen. The keyboard moves a focus over the widgets,
// which is the mouse's highlight itself: the widget the pointer is over is the focused one.
class Layout : public Serializable {
public:
    // An empty name gives an empty layout without looking for a file.
    Layout(ActionListener& listener, const std::string& name);
    ~Layout() override;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    int readChild(XmlReader& reader, const std::string& name) override;

    // Takes ownership of a widget made for this layout.
    template <typename W, typename... Args> W& create(Args&&... args) {
        auto widget = std::make_unique<W>(*this, std::forward<Args>(args)...);
        W& made = *widget;
        adopt(std::move(widget));
        return made;
    }
    void adopt(std::unique_ptr<Widget> widget);

    // Screen coordinates.
    void mousePressed(Point point, const std::string& button);
    void mouseReleased(Point point, const std::string& button);
    void mouseMoved(Point point);
    // The pointer is no longer over the layout (another screen covers it): the widget it was
    // over hears that it left.
    void mouseLeft();
    void draw();
    void update(float dt);
    void deliver(const std::string& action);

    // The arrow keys move the focus in reading order (top to bottom, then left to right; the first
    // arrow focuses the first widget, the ends wrap), Return and Space press the focused widget as
    // a click would. False for every other key, and for Return or Space with nothing focused: the
    // screen's own keys then have it. The layout may have ended when a press returns.
    bool keyPressed(const std::string& key);
    // The widget under the pointer or reached by the arrows, or none.
    Widget* focused() const { return hovered_; }

    std::size_t size() const { return widgets_.size(); }
    Widget& widget(std::size_t index) const { return *widgets_[index]; }

private:
    Widget* widgetAt(Point point) const;
    static Point relative(Point point, const Widget& widget);
    // The widgets top to bottom, then left to right.
    std::vector<Widget*> readingOrder() const;
    void moveFocus(int step);
    // Highlights the widget as if the pointer rested on it, at the resting point.
    void focus(Widget& widget);
    // Relative to the widget: the middle of the first row the pointer hits.
    static Point restingPoint(const Widget& widget);
    void pressFocused();

    ActionListener& listener_;
    std::vector<std::unique_ptr<Widget>> widgets_;
    Widget* hovered_ = nullptr;
    Widget* pressed_ = nullptr;
    Widget* released_ = nullptr;
    // Set while the keyboard presses a widget: told when the widget delivers, since the action may
    // end the layout.
    bool* delivered_ = nullptr;
};
