#pragma once
#include "store/HiScoreStore.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The global top lists of every mode, held in memory and read again from the store only when its
// top generation has moved past the one they were read at. Each entry is also kept as the text
// that the render function makes of it once per read, not once per answer.
class TopListCache {
public:
    using Render = std::function<std::string(const HiScoreStore::Entry&)>;

    struct Lists {
        std::int64_t generation = -1;
        std::vector<std::vector<HiScoreStore::Entry>> modes;
        // rendered[mode][i] is the rendered text of modes[mode][i].
        std::vector<std::vector<std::string>> rendered;
    };

    TopListCache(HiScoreStore& store, std::int32_t numModes, std::int32_t count, Render render);

    // Lists at least as new as the generation. Reading the store happens outside the lock, so
    // requests meanwhile keep the lists they had.
    std::shared_ptr<const Lists> atLeast(std::int64_t generation);

private:
    std::shared_ptr<const Lists> read();

    HiScoreStore& store_;
    std::int32_t numModes_;
    std::int32_t count_;
    Render render_;
    std::mutex lock_;
    std::shared_ptr<const Lists> lists_;
};
