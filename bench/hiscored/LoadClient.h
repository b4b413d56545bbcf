#pragma once
#include "hiscores/HiScoreSync.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/FakeHttpClient.h"
#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

// One player doing real exchanges as the game does them: a new result in its local tables, the
// request the game composes, one POST on a new connection, and the answer taken into its tables
// by the game's own reader (its entries then carry their places, as in the game).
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

    FakeHttpClient unusedHttp_;
    FakeClock clock_;
    HiScoreSync player_;
    CurlHttpClient curl_;
    int port_;
    std::mt19937 random_;
    std::vector<Sample> samples_;
    int failures_ = 0;
    int boundarySeconds_ = 0;
};
