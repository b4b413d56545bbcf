#pragma once
#include "application/State.h"
#include "media/AnimationPlayer.h"
#include <cstdint>
#include <deque>
#include <string>

// The first screen: shows the logo and a progress bar while it loads every animation named in
// "cache.xml" into the preload cache, as many each frame as fit in a few milliseconds (at least
// one, so the bar moves every frame); then the menu takes over.
class LoadingState : public State {
public:
    // Loading time a frame may take before the bar is drawn again.
    static constexpr double secondsOfLoadingPerFrame = 0.008;

    explicit LoadingState(GameApp& game);

    void setAttribute(const std::string& name, const std::string& value) override;
    int readChild(XmlReader& reader, const std::string& name) override;
    void update(float dt) override;
    void draw() override;

    std::int32_t total() const { return total_; }
    std::size_t pendingCount() const { return pending_.size(); }
    Point progressPosition() const { return progressPosition_; }
    const AnimationPlayer& progress() const { return progress_; }

private:
    // The element that names one animation to preload.
    class Entry;

    std::deque<std::string> pending_;
    std::int32_t total_ = 0;
    AnimationPlayer logo_{"logo"};
    AnimationPlayer progress_{"loading"};
    Point progressPosition_;
};
