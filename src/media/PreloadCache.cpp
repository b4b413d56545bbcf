#include "media/PreloadCache.h"
#include "media/AnimationData.h"

PreloadCache& PreloadCache::instance() {
    static PreloadCache cache;
    return cache;
}

// Touching the registry first makes it outlive the cache at process end, so players still in
// the cache then release into a registry that exists.
PreloadCache::PreloadCache() {
    ResourceRegistry<AnimationData>::instance();
}

PreloadCache::~PreloadCache() {
    clear();
}

void PreloadCache::add(std::unique_ptr<AnimationPlayer> player) {
    if (player) {
        players_.push_back(std::move(player));
    }
}

void PreloadCache::clear() {
    for (auto& player : players_) {
        player.reset();
    }
    players_.clear();
}
