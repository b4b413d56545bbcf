/*
 * Shows one of two pages, chosen by a single flag. Drawing, keys and mouse events test that flag
 * and go either to the base overlay with its own layout or to the second layout, which lives as
 * long as the screen. Both layouts report their buttons to the same action handler, which flips
 * the flag or pops the screen.
 */
#include "game/EngineHelp.h"
#include "2d/Renderer.h"
#include "game/Engine.h"
#include "gui/Layout.h"
#include "io/XmlReader.h"

EngineHelp::EngineHelp(Engine& engine)
    : EngineOverlay(engine, "EngineHelp", "EngineHelp"),
      keysLayout_(std::make_unique<Layout>(*this, "EngineHelpKeys")) {
    // Read in the constructor body, when the members exist and virtual calls already reach this
    // class; during the base constructor "keys.animation" would have gone to the base's
    // setAttribute.
    XmlReader::load("EngineHelp.xml", *this);
}

EngineHelp::~EngineHelp() = default;

void EngineHelp::setAttribute(const std::string& name, const std::string& value) {
    if (name == "keys.animation") {
        keysPicture_ = std::make_unique<AnimationPlayer>(value);
    } else {
        EngineOverlay::setAttribute(name, value);
    }
}

void EngineHelp::draw() {
    if (!keysPage_) {
        EngineOverlay::draw();
        return;
    }
    if (keysPicture_) {
        Renderer& renderer = Renderer::instance();
        renderer.shiftOrigin(animationPosition().x, animationPosition().y);
        keysPicture_->draw();
        renderer.restoreOrigin();
    }
    keysLayout_->draw();
}

void EngineHelp::update(float dt) {
    EngineOverlay::update(dt);
    // Both layouts are updated whichever page is shown.
    keysLayout_->update(dt);
}

void EngineHelp::keyPressed(const std::string& key) {
    if (key == "Escape") {
        engine().pop();
    } else {
        (keysPage_ ? *keysLayout_ : layout()).keyPressed(key);
    }
}

void EngineHelp::mouseMoved(Point point) {
    keysPage_ ? keysLayout_->mouseMoved(point) : EngineOverlay::mouseMoved(point);
}
void EngineHelp::mousePressed(Point point, const std::string& button) {
    keysPage_ ? keysLayout_->mousePressed(point, button) : EngineOverlay::mousePressed(point, button);
}
void EngineHelp::mouseReleased(Point point, const std::string& button) {
    keysPage_ ? keysLayout_->mouseReleased(point, button) : EngineOverlay::mouseReleased(point, button);
}

void EngineHelp::onAction(const std::string& action) {
    if (action == "ok") {
        engine().pop();
    } else if (action == "page") {
        // The page left lets go of the pointer, so its button does not stay lit underneath.
        (keysPage_ ? *keysLayout_ : layout()).mouseLeft();
        keysPage_ = !keysPage_;
    }
}
