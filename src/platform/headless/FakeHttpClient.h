#pragma once
#include "platform/HttpClient.h"
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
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

    // From now on the client posts in the background, as the browser's does: each post waits
    // until completeBackgroundPosts(), or until its stop is requested, which completes it at once
    // with HttpFailure::stopped. The test calls everything from one thread.
    void postInBackgroundFromNow() { background_ = true; }
    bool postsInBackground() const override { return background_; }
    void postInBackground(const HttpPost& request, std::stop_token stop,
                          std::function<void(HttpAnswer)> completion) override;
    // Completes every waiting background post with the set answer; how many there were.
    int completeBackgroundPosts();
    int backgroundPostsWaiting() const { return static_cast<int>(waiting_.size()); }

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

    struct Waiting {
        std::function<void(HttpAnswer)> completion;
        std::unique_ptr<std::stop_callback<std::function<void()>>> onStop;
    };
    // Takes the post out of the waiting ones and completes it; nothing when it is gone already.
    void complete(const Waiting* post, HttpAnswer answer);

    bool background_ = false;
    std::vector<std::unique_ptr<Waiting>> waiting_;
};
