#pragma once
#include "TimedCurlClient.h"
#include "hiscores/HiScoreSync.h"
#include "platform/headless/FakeClock.h"
#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

// One player doing real exchanges as the game does them: a new result in its local tables, the
// game's own exchange (its request, one POST on a new connection), and the answer applied to its
// tables by the game, so its registered results carry their places from then on. No hiscore file
// is written: the process has no folder to keep them in.
class LoadClient {
public:
    LoadClient(int port, std::uint32_t seed);

    // One exchange; true when the server answered with the player's identity and no error.
    bool exchange();
    struct Sample {
        std::chrono::steady_clock::time_point finished;
        std::chrono::steady_clock::duration took;
    };
    // Every answered exchange, in the order done.
    const std::vector<Sample>& samples() const { return samples_; }
    int failures() const { return failures_; }

private:
    void addResult();

    TimedCurlClient http_;
    FakeClock clock_;
    HiScoreSync player_;
    std::mt19937 random_;
    std::vector<Sample> samples_;
    int failures_ = 0;
};
