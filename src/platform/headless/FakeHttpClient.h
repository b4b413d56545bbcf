#pragma once
#include "platform/HttpClient.h"
#include <atomic>
#include <mutex>
#include <vector>

// Answers every post with a set answer and keeps the requests for inspection. Can hold a post
// until it is released, to test what happens while an exchange is in progress.
class FakeHttpClient : public HttpClient {
public:
    // Answers every post with the body (or the failure) from now on.
    void setAnswer(HttpAnswer answer);
    // While held, a post waits (watching its stop request) until release() or stop.
    void hold();
    void release();

    HttpAnswer post(const HttpPost& request, const std::function<bool()>& stopRequested) override;

    std::vector<HttpPost> requests() const;
    // Posts that have started, including one still held.
    int postsStarted() const { return started_; }

private:
    mutable std::mutex lock_;
    HttpAnswer answer_;
    std::vector<HttpPost> requests_;
    std::atomic<bool> held_{false};
    std::atomic<int> started_{0};
};
