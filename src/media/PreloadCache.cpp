/*
 * Owns the non-null players it is given and destroys them in the order they were added.
 */
#include "media/PreloadCache.h"
#include "base/ServiceSlot.h"

PreloadCache& PreloadCache::instance() {
    return ServiceSlot<PreloadCache>::required("no preload cache is current");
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
    // vector::clear alone leaves the order of destruction unspecified.
    for (auto& player : players_) {
        player.reset();
    }
    players_.clear();
}
