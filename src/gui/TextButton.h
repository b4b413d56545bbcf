#pragma once
#include "gui/Button.h"

// A button showing a caption in one of two fonts (over or normal) instead of animations; it is
// hit-tested by its rectangle alone.
class TextButton : public Button {
public:
    using Button::Button;

    void setAttribute(const std::string& name, const std::string& value) override;
    void draw() override;

    const std::string& text() const { return text_; }

    // Left edge, centred vertically.
    static constexpr std::int32_t captionAlignment = FontHandle::leftMiddle;

private:
    FontHandle normalFont_;
    FontHandle overFont_;
    std::string text_;
};
