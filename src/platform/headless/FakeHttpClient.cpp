#include "platform/headless/FakeHttpClient.h"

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
    return answer_;
}

std::vector<HttpPost> FakeHttpClient::requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}
