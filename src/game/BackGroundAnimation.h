#pragma once
#include "base/Point.h"
#include "io/Serializable.h"
#include "media/AnimationPlayer.h"
#include <memory>
#include <string>

// A decorative animation at a fixed place on the screen, read from a "BackGroundAnimation"
// element ("point" "x y", "animation" name).
class BackGroundAnimation : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override;
    void draw() const;
    void update(float dt);

    Point position() const { return position_; }
    const AnimationPlayer* animation() const { return animation_.get(); }

private:
    Point position_;
    std::unique_ptr<AnimationPlayer> animation_;
};
