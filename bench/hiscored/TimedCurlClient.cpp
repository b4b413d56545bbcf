/*
 * Times each post with a steady clock around the blocking call and keeps the outcome until the
 * next post overwrites it.
 */
#include "TimedCurlClient.h"
#include <string>

HttpAnswer TimedCurlClient::post(const HttpPost& request, std::stop_token stop) {
    const auto started = std::chrono::steady_clock::now();
    HttpAnswer answer = curl_.post(request, std::move(stop));
    lastFinished_ = std::chrono::steady_clock::now();
    lastTook_ = lastFinished_ - started;
    // Searching backwards from position 0 can match only there, making this a prefix test.
    lastGood_ = answer.failure == HttpFailure::none &&
                answer.body.rfind("<ServerAnswer client_guid=\"", 0) == 0 &&
                answer.body.find("<Error") == std::string::npos;
    return answer;
}
