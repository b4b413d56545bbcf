#pragma once
#include "platform/HttpClient.h"
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

// Answers every post with a set answer and keeps the requests for inspection. Can hold a post
// until it is released, to test what happens while an exchange is in progress.
class FakeHttpClient : public HttpClient {
public:
    // Answers every post with the body (or the failure) from now on.
    void setAnswer(HttpAnswer answer);
    // While held, a post waits until release(), or until its stop is requested: then it returns
    // HttpFailure::stopped at once, as the real clients do.
    void hold();
    void release();

    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;

    std::vector<HttpPost> requests() const;
    // Posts that have started, including one still held.
    int postsStarted() const { return started_; }

private:
    mutable std::mutex lock_;
    std::condition_variable_any released_;
    HttpAnswer answer_;
    std::vector<HttpPost> requests_;
    bool held_ = false;
    std::atomic<int> started_{0};
};
