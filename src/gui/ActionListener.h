#pragma once
#include <string>

// Receives the action texts of a layout's buttons. A handler may end the screen that owns the
// layout, so nothing of the layout is touched after it returns.
class ActionListener {
public:
    virtual ~ActionListener() = default;
    virtual void onAction(const std::string& action) = 0;
};
