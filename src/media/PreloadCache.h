#pragma once
#include "media/AnimationPlayer.h"
#include <cstddef>
#include <memory>
#include <vector>

// Keeps the animations that the loading screen preloads alive for the rest of the run, so the
// screens that use them later share the loaded animation instead of reading it again. The game
// application empties it when it shuts down.
class PreloadCache {
public:
    PreloadCache() = default;
    ~PreloadCache();
    // The cache of the running set of services; throws std::logic_error when there is none.
    static PreloadCache& instance();

    void add(std::unique_ptr<AnimationPlayer> player);
    // Destroys every player, in the order they were added, releasing their animations.
    void clear();
    std::size_t size() const { return players_.size(); }
    const AnimationPlayer& at(std::size_t index) const { return *players_.at(index); }

    PreloadCache(const PreloadCache&) = delete;
    PreloadCache& operator=(const PreloadCache&) = delete;

private:
    std::vector<std::unique_ptr<AnimationPlayer>> players_;
};
