/*
 * Answers posts from memory, in two ways. A blocking post records its request, waits on the
 * condition variable while held, and returns the set answer. A background post is queued with a
 * stop callback, and whichever comes first, the stop or completeBackgroundPosts(), takes it out
 * through complete(). The mutex guards the answer, the requests and the held flag, but not that
 * queue, which relies on a single calling thread.
 */
#include "platform/headless/FakeHttpClient.h"
#include <algorithm>

void FakeHttpClient::setAnswer(HttpAnswer answer) {
    std::lock_guard guard(lock_);
    answer_ = std::move(answer);
}

void FakeHttpClient::hold() {
    std::lock_guard guard(lock_);
    held_ = true;
}

void FakeHttpClient::release() {
    {
        std::lock_guard guard(lock_);
        held_ = false;
    }
    released_.notify_all();
}

HttpAnswer FakeHttpClient::post(const HttpPost& request, std::stop_token stop) {
    std::unique_lock guard(lock_);
    requests_.push_back(request);
    ++started_;
    // Wakes on release() and, through the token's own callback, on a stop request.
    if (!released_.wait(guard, stop, [this] { return !held_; })) {
        return {HttpFailure::stopped, {}};
    }
    // Read after the wait, so an answer set during a hold is the one the held post returns.
    return answer_;
}

std::vector<HttpPost> FakeHttpClient::requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}

void FakeHttpClient::postInBackground(const HttpPost& request, std::stop_token stop,
                                      std::function<void(HttpAnswer)> completion) {
    {
        std::lock_guard guard(lock_);
        requests_.push_back(request);
    }
    ++started_;
    if (stop.stop_requested()) {
        completion({HttpFailure::stopped, {}});
        return;
    }
    auto post = std::make_unique<Waiting>();
    post->completion = std::move(completion);
    // The address still identifies the entry after its ownership moves into the queue.
    const Waiting* key = post.get();
    waiting_.push_back(std::move(post));
    waiting_.back()->onStop = std::make_unique<std::stop_callback<std::function<void()>>>(
        stop, std::function<void()>([this, key] {
            complete(key, {HttpFailure::stopped, {}});
        }));
}

int FakeHttpClient::completeBackgroundPosts() {
    int completed = 0;
    // The queue is looked at afresh each round, so a post queued by a completion is completed and
    // counted too.
    while (!waiting_.empty()) {
        HttpAnswer answer;
        {
            std::lock_guard guard(lock_);
            answer = answer_;
        }
        complete(waiting_.front().get(), std::move(answer));
        ++completed;
    }
    return completed;
}

void FakeHttpClient::complete(const Waiting* post, HttpAnswer answer) {
    const auto found =
        std::find_if(waiting_.begin(), waiting_.end(),
                     [post](const std::unique_ptr<Waiting>& entry) { return entry.get() == post; });
    if (found == waiting_.end()) {
        return;
    }
    std::unique_ptr<Waiting> taken = std::move(*found);
    // Removed before the completion runs: if that requests the stop, the callback finds no entry
    // and the completion does not run twice.
    waiting_.erase(found);
    taken->completion(std::move(answer));
}
