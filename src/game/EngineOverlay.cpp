/*
 * Reads a picture and its position from the screen's XML file and draws it beneath the layout. The
 * picture is optional: without one, draw and update deal with the layout alone.
 */
#include "game/EngineOverlay.h"
#include "2d/Renderer.h"
#include "io/Values.h"
#include "io/XmlReader.h"

EngineOverlay::EngineOverlay(Engine& engine, const std::string& layoutName, std::string rootElement)
    : EngineScreen(engine, layoutName), rootElement_(std::move(rootElement)) {}

void EngineOverlay::setAttribute(const std::string& name, const std::string& value) {
    if (name == "animation") {
        animation_ = std::make_unique<AnimationPlayer>(value);
    } else if (name == "animation.left.top") {
        values::toPoint(value, animationPosition_);
    }
}

int EngineOverlay::readChild(XmlReader& reader, const std::string& name) {
    if (name == rootElement_) {
        return reader.readElement(*this);
    }
    return Serializable::readChild(reader, name);
}

void EngineOverlay::draw() {
    if (animation_) {
        Renderer& renderer = Renderer::instance();
        // The shift puts the picture in its place and is undone before the layout draws, or the
        // buttons would move with it.
        renderer.shiftOrigin(animationPosition_.x, animationPosition_.y);
        animation_->draw();
        renderer.restoreOrigin();
    }
    layout().draw();
}

void EngineOverlay::update(float dt) {
    if (animation_) {
        animation_->advance(dt);
    }
    layout().update(dt);
}
