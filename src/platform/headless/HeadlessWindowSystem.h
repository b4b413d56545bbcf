#pragma once
#include "platform/WindowSystem.h"
#include <deque>
#include <string>

// A window that exists only in memory: tests queue the events it reports. Like the system's, its
// text input delivers nothing while it is off: queued Text events are then dropped.
class HeadlessWindowSystem : public WindowSystem {
public:
    explicit HeadlessWindowSystem(bool canOpen = true) : canOpen_(canOpen) {}
    bool open(const std::string& caption) override;
    std::string openFailure() const override { return open_ || canOpen_ ? "" : "the test opens no window"; }
    bool pollEvent(WindowEvent& event) override;
    void setTextInput(bool on) override { textInput_ = on; }
    void showSystemCursor(bool shown) override;
    std::optional<Point> pointerOverClientArea() override { return pointer_; }
    Point clientSize() const override { return size_; }
    void setClientSize(Point size) override { size_ = size; }
    void setIcon(int width, int height, const std::vector<std::uint32_t>& pixels) override {
        iconSize_ = {width, height};
        icon_ = pixels;
    }
    Point iconSize() const { return iconSize_; }
    const std::vector<std::uint32_t>& icon() const { return icon_; }

    void queue(const WindowEvent& event) { events_.push_back(event); }
    // A game controller as the system reports it: plugged in, one button's transition, pulled out.
    void queueGamepadAdded(int gamepad, const std::string& name);
    void queueGamepadButton(int gamepad, GamepadButton button, bool down);
    void queueGamepadRemoved(int gamepad);
    // Puts the pointer over the client area at a point of the picture, or (none) elsewhere,
    // without a motion event, as a window that moves or resizes under a still pointer does.
    void placePointer(std::optional<Point> pointer) { pointer_ = pointer; }
    bool isOpen() const { return open_; }
    const std::string& caption() const { return caption_; }
    bool systemCursorShown() const { return cursorShown_; }
    bool textInputOn() const { return textInput_; }

private:
    bool canOpen_;
    bool open_ = false;
    bool cursorShown_ = true;
    bool textInput_ = false;
    std::string caption_;
    Point size_{640, 480};
    Point iconSize_{0, 0};
    std::optional<Point> pointer_;
    std::vector<std::uint32_t> icon_;
    std::deque<WindowEvent> events_;
};
