#include "platform/headless/FakeHttpClient.h"
#include <chrono>
#include <thread>

void FakeHttpClient::setAnswer(HttpAnswer answer) {
    std::lock_guard guard(lock_);
    answer_ = std::move(answer);
}

void FakeHttpClient::hold() {
    held_ = true;
}

void FakeHttpClient::release() {
    held_ = false;
}

HttpAnswer FakeHttpClient::post(const HttpPost& request, const std::function<bool()>& stopRequested) {
    {
        std::lock_guard guard(lock_);
        requests_.push_back(request);
    }
    ++started_;
    while (held_) {
        if (stopRequested()) {
            return {HttpFailure::stopped, {}};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard guard(lock_);
    return answer_;
}

std::vector<HttpPost> FakeHttpClient::requests() const {
    std::lock_guard guard(lock_);
    return requests_;
}
