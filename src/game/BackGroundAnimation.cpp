/*
 * Shows one animation at a point, both set through attributes. Until an "animation" attribute has
 * arrived, draw() and update() do nothing.
 */
#include "game/BackGroundAnimation.h"
#include "2d/Renderer.h"
#include "io/Values.h"

void BackGroundAnimation::setAttribute(const std::string& name, const std::string& value) {
    if (name == "point") {
        values::toPoint(value, position_);
    } else if (name == "animation") {
        animation_ = std::make_unique<AnimationPlayer>(value);
    }
}

void BackGroundAnimation::draw() const {
    if (!animation_) {
        return;
    }
    Renderer& renderer = Renderer::instance();
    // Moves the animation to its place; the restore below keeps the shift from reaching whatever
    // is drawn next.
    renderer.shiftOrigin(position_.x, position_.y);
    animation_->draw();
    renderer.restoreOrigin();
}

void BackGroundAnimation::update(float dt) {
    if (animation_) {
        animation_->advance(dt);
    }
}
