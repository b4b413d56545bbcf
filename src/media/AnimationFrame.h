#pragma once
#include "base/Point.h"
#include "io/Serializable.h"

// One "Frame" element of an animation file while it is read: only carries the frame's
// top-left corner in the picture, which the animation copies out.
class AnimationFrame : public Serializable {
public:
    void setAttribute(const std::string& name, const std::string& value) override;

    Point position() const { return position_; }

private:
    Point position_;
};
