/*
 * Serves the top lists as shared read-only snapshots. A snapshot that is new enough is handed out
 * as it is; otherwise another is read from the store and takes its place under the lock. Callers
 * still using the former one keep it alive through their pointer.
 */
#include "protocol/TopListCache.h"

TopListCache::TopListCache(HiScoreStore& store, std::int32_t numModes, std::int32_t count, Render render)
    : store_(store), numModes_(numModes), count_(count), render_(std::move(render)),
      lists_(std::make_shared<Lists>()) {}

std::shared_ptr<const TopListCache::Lists> TopListCache::atLeast(std::int64_t generation) {
    {
        std::lock_guard guard(lock_);
        if (lists_->generation >= generation) {
            return lists_;
        }
    }
    auto fresh = read();
    std::lock_guard guard(lock_);
    // Several threads may read at once, so a slower one must not replace newer lists with its
    // older ones.
    if (fresh->generation > lists_->generation) {
        lists_ = fresh;
    }
    return fresh;
}

std::shared_ptr<const TopListCache::Lists> TopListCache::read() {
    auto lists = std::make_shared<Lists>();
    // The generation first: a change while the lists are read leaves them tagged older, so the
    // next request reads again.
    lists->generation = store_.topGeneration();
    for (std::int32_t mode = 0; mode < numModes_; ++mode) {
        lists->modes.push_back(store_.top(mode, count_));
        std::vector<std::string>& texts = lists->rendered.emplace_back();
        for (const HiScoreStore::Entry& entry : lists->modes.back()) {
            texts.push_back(render_(entry));
        }
    }
    return lists;
}
