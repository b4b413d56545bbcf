#pragma once
#include "media/ResourceHandle.h"
#include <string>

class AnimationData;
class Surface;

// A shared animation with a play time of its own, so that many players can show one animation
// at different moments. The time only moves when the owner calls advance; it is never wrapped
// (the animation loops when a frame is chosen). An empty player, or one whose animation did not
// load, shows nothing.
class AnimationPlayer : public ResourceHandle<AnimationData> {
public:
    AnimationPlayer();
    // Acquires the animation name + ".anm"; time 0.
    explicit AnimationPlayer(const std::string& name);
    AnimationPlayer(const AnimationPlayer& other);
    AnimationPlayer& operator=(const AnimationPlayer& other);
    // Releases the current animation, then acquires the named one; the time is kept.
    AnimationPlayer& operator=(const std::string& name);
    ~AnimationPlayer();

    void advance(float dt) { time_ += dt; }
    void rewind() { time_ = 0.0f; }
    void setTime(float seconds) { time_ = seconds; }
    float time() const { return time_; }

    // Seconds of one pass; 0 when empty.
    float length() const;
    // The frame for the current time, or none.
    Surface* currentSurface() const;
    // Draws the current frame with its top-left corner at the renderer's drawing origin.
    void draw() const;

private:
    float time_ = 0.0f;
};
