#pragma once
#include "base/Point.h"
#include <string>

// Receives mouse events in window-client pixels. Registers itself with the input dispatcher on
// construction and unregisters on destruction.
class MouseListener {
public:
    MouseListener();
    virtual ~MouseListener();
    MouseListener(const MouseListener&) = delete;
    MouseListener& operator=(const MouseListener&) = delete;

    virtual void mouseMoved(Point point);
    virtual void mouseWheel(int amount);
    // button is "Left", "Right" or "Middle".
    virtual void mousePressed(Point point, const std::string& button);
    virtual void mouseReleased(Point point, const std::string& button);
};
