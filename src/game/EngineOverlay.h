#pragma once
#include "base/Point.h"
#include "game/EngineScreen.h"
#include "media/AnimationPlayer.h"
#include <memory>
#include <string>

// What the confirmation and help screens share: a picture drawn under their buttons, read with
// the keys "animation" and "animation.left.top" from the screen's own file.
class EngineOverlay : public EngineScreen {
public:
    // The layout comes from "<layoutName>.lay"; rootElement names the root of the screen's file.
    EngineOverlay(Engine& engine, const std::string& layoutName, std::string rootElement);

    void setAttribute(const std::string& name, const std::string& value) override;
    // The screen's own root element is read into the screen; every other element is skipped.
    int readChild(XmlReader& reader, const std::string& name) override;

    void draw() override;
    void update(float dt) override;

    Point animationPosition() const { return animationPosition_; }
    const AnimationPlayer* animation() const { return animation_.get(); }

private:
    std::string rootElement_;
    std::unique_ptr<AnimationPlayer> animation_;
    Point animationPosition_;
};
