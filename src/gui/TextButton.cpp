/*
 * Fills the caption, its two fonts and the action from attributes, and draws the caption in the
 * font that over_ selects.
 */
#include "gui/TextButton.h"

void TextButton::setAttribute(const std::string& name, const std::string& value) {
    if (name == "text") {
        text_ = value;
    } else if (name == "font_normal") {
        normalFont_ = value;
    } else if (name == "font_over") {
        overFont_ = value;
    } else if (name == "rect") {
        // Calls Widget directly, past Button; names outside this chain change nothing.
        Widget::setAttribute(name, value);
    } else if (name == "action") {
        action_ = value;
    }
}

void TextButton::draw() {
    (over_ ? overFont_ : normalFont_).drawText(rect_, text_, captionAlignment);
}
