/*
 * Keeps a button's pointer state and derives its look, click sound, tool-tip and action from it. A
 * press sets the pressed flag and a release that finds it still set delivers the action through
 * the layout. Updates add up hover time and advance the look now showing, and drawing adds the tip
 * once that time passes the delay. Mouse points arrive relative to the button, while hit tests use
 * the layout's coordinates.
 */
#include "gui/Button.h"
#include "2d/Renderer.h"
#include "audio/SoundPlayer.h"
#include "gui/Layout.h"
#include "io/Values.h"
#include <algorithm>

namespace {
constexpr int clickVolume = 100;
constexpr int centrePan = 128;
constexpr Colour hintBox{255, 255, 0};
constexpr int hintHeight = 15;
// Room on each side of the tip text inside its box.
constexpr std::int64_t hintPadding = 4;
} // namespace

Button::Button(Layout& owner, Rect rect) : Widget(owner, rect), hintFont_("hint") {}

void Button::setAttribute(const std::string& name, const std::string& value) {
    if (name == "rect") {
        Widget::setAttribute(name, value);
        // The mask's rectangle starts at 0, 0 because the hit test reads it in the button's own
        // coordinates.
        mask_.addRect({0, 0, rect_.width, rect_.height});
    } else if (name == "mask") {
        mask_.setFileName(value);
        mask_.load();
    } else {
        setLookAttribute(name, value);
    }
}

void Button::setLookAttribute(const std::string& name, const std::string& value) {
    if (name == "normal_anim") {
        normal_ = value;
    } else if (name == "over_anim") {
        overLook_ = value;
    } else if (name == "pressed_anim") {
        pressedLook_ = value;
    } else if (name == "sound") {
        sound_ = value;
    } else if (name == "action") {
        action_ = value;
    } else if (name == "hint") {
        hint_ = value;
    }
}

void Button::playClick(const std::string& sound) {
    if (SoundPlayer* player = SoundPlayer::instance(); player && !sound.empty()) {
        player->play(sound, clickVolume, centrePan);
    }
}

void Button::mousePressed(Point, const std::string&) {
    isPressed_ = true;
    pressedLook_.rewind();
    playClick(sound_);
}

void Button::mouseReleased(Point, const std::string&) {
    normal_.rewind();
    // The flag is copied and cleared before delivery, since the button may be gone afterwards. A
    // release without a press here only rewinds the normal look.
    const bool wasPressed = isPressed_;
    isPressed_ = false;
    if (wasPressed) {
        // The screen may end inside deliver; nothing of this button is used afterwards.
        owner().deliver(action_);
    }
}

void Button::mouseMovedOver(Point point) {
    over_ = true;
    // Every move restarts the wait, so the tip shows only after the pointer has kept still for
    // longer than hintDelay.
    hoverTime_ = 0.0f;
    mouse_ = point;
}

void Button::mouseLeft() {
    hoverTime_ = 0.0f;
    over_ = false;
    // Leaving cancels the press: a release that follows finds the flag cleared and delivers no
    // action.
    isPressed_ = false;
    overLook_.rewind();
    normal_.rewind();
}

AnimationPlayer& Button::currentLook() {
    // Pressed wins over hovered, as both flags are usually set during a click.
    if (isPressed_) {
        return pressedLook_;
    }
    return over_ ? overLook_ : normal_;
}

void Button::update(float dt) {
    if (over_) {
        hoverTime_ += dt;
    }
    currentLook().advance(dt);
}

void Button::draw() {
    Renderer& renderer = Renderer::instance();
    renderer.shiftOrigin(rect_.x, rect_.y);
    currentLook().draw();
    if (hoverTime_ > hintDelay && !hint_.empty()) {
        drawHint();
    }
    renderer.restoreOrigin();
}

void Button::drawHint() const {
    // The box's edges in 64 bits, cut to a range far off the screen: a font from a file may have
    // glyphs of any width.
    const auto coordinate = [](std::int64_t value) {
        // With both edges within 2^29 of zero, their difference is at most 2^30 and still fits 32
        // bits.
        constexpr std::int64_t farOff = std::int64_t{1} << 29;
        return static_cast<std::int32_t>(std::clamp(value, -farOff, farOff));
    };
    const std::int64_t width = hintFont_.measure(hint_);
    // The tip extends leftwards from the pointer: at mouse x 50 with a text 30 wide, textLeft is
    // 20, the box spans 20 to 58 within the button and the text starts at 24.
    const std::int64_t textLeft = std::int64_t{mouse_.x} - width;
    const std::int32_t left = coordinate(rect_.x + textLeft);
    const std::int32_t right = coordinate(rect_.x + textLeft + width + 2 * hintPadding);
    Renderer::instance().fillRect(
        {left, coordinate(std::int64_t{rect_.y} + mouse_.y - hintHeight), right - left, hintHeight}, hintBox);
    hintFont_.drawText(coordinate(textLeft + hintPadding), mouse_.y - hintHeight, hint_);
}

bool Button::hitTest(int x, int y) {
    if (!rectangleHit(x, y)) {
        return false;
    }
    Surface* surface = mask_.frameSurface(0);
    // Without a mask picture the whole rectangle is clickable.
    if (!surface) {
        return true;
    }
    const int maskX = x - rect_.x;
    const int maskY = y - rect_.y;
    // A mask picture smaller than the button leaves the rest unclickable.
    if (maskX >= surface->width() || maskY >= surface->height()) {
        return false;
    }
    const Colour pixel = surface->readPixel(maskX, maskY);
    // Only pure white counts; a pixel of 254, 255, 255 is a miss.
    return pixel.red == 255 && pixel.green == 255 && pixel.blue == 255;
}
