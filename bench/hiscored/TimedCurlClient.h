#pragma once
#include "platform/HttpClient.h"
#include "platform/curl/CurlHttpClient.h"
#include <chrono>
#include <stop_token>

// The game's curl client, timed, posting "in the background" on the calling thread as the
// browser game's client does: the game's own exchange then runs whole inside startSync().
class TimedCurlClient : public HttpClient {
public:
    bool postsInBackground() const override { return true; }
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;

    // The last post: whether the server answered with an identity and no error, when it ended
    // and how long it took.
    bool lastGood() const { return lastGood_; }
    std::chrono::steady_clock::time_point lastFinished() const { return lastFinished_; }
    std::chrono::steady_clock::duration lastTook() const { return lastTook_; }

private:
    CurlHttpClient curl_;
    bool lastGood_ = false;
    std::chrono::steady_clock::time_point lastFinished_;
    std::chrono::steady_clock::duration lastTook_{};
};
