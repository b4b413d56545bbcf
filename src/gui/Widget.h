#pragma once
#include "base/Point.h"
#include "base/Rect.h"
#include "io/Serializable.h"
#include <string>

class Layout;

// The base of everything clickable. Widgets are made by their owner layout (Layout::create),
// which owns them. Points given to the mouse operations are relative to the widget's top-left
// corner.
class Widget : public Serializable {
public:
    Widget(Layout& owner, Rect rect);

    void setAttribute(const std::string& name, const std::string& value) override;

    virtual void mousePressed(Point point, const std::string& button);
    virtual void mouseReleased(Point point, const std::string& button);
    virtual void mouseMovedOver(Point point);
    virtual void mouseLeft();
    virtual void draw();
    virtual void update(float dt);
    // True when the screen point is over the widget: strictly inside the rectangle's halves.
    virtual bool hitTest(int x, int y);

    const Rect& rect() const { return rect_; }

protected:
    bool rectangleHit(int x, int y) const;
    Layout& owner() { return owner_; }

    Rect rect_;

private:
    Layout& owner_;
};
