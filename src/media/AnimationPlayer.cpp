/*
 * Joins a shared animation with this player's own time_. Each query fetches the resource anew and
 * answers 0 or null when there is none; otherwise the animation picks the frame for time_, and
 * draw shows that surface whole.
 */
#include "media/AnimationPlayer.h"
#include "2d/Surface.h"
#include "media/AnimationData.h"

AnimationPlayer::AnimationPlayer() = default;

AnimationPlayer::AnimationPlayer(const std::string& name) : ResourceHandle(name) {}

AnimationPlayer::AnimationPlayer(const AnimationPlayer& other) = default;

AnimationPlayer& AnimationPlayer::operator=(const AnimationPlayer& other) = default;

AnimationPlayer& AnimationPlayer::operator=(const std::string& name) {
    // Only the handle changes, so the new animation goes on from the current time_; call rewind to
    // start it at its beginning.
    ResourceHandle::operator=(name);
    return *this;
}

AnimationPlayer::~AnimationPlayer() = default;

float AnimationPlayer::length() const {
    const AnimationData* animation = resource();
    return animation == nullptr ? 0.0f : animation->length();
}

Surface* AnimationPlayer::currentSurface() const {
    const AnimationData* animation = resource();
    return animation == nullptr ? nullptr : animation->frameAt(time_);
}

void AnimationPlayer::draw() const {
    if (Surface* surface = currentSurface()) {
        surface->draw(Point{0, 0}, Rect{0, 0, surface->width(), surface->height()}, 255);
    }
}
