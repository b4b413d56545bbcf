/*
 * Sends each HTTP post as a fetch made by the page. postInBackground stores the completion in
 * transfers_ under a new id, starts the fetch and then ties the stop token to it. The page reports
 * the end through gridbloom_fetch_done, which builds the answer and passes it to finish; a stop
 * request calls finish as well. finish removes the entry before it calls the completion, so
 * whichever comes first completes the post and a later call finds nothing.
 */
#include "platform/web/FetchHttpClient.h"
#include "platform/web/BrowserImports.h"
#include <algorithm>
#include <climits>
#include <emscripten/emscripten.h>
#include <string>

namespace {
// Unique across clients: the page keeps one table of fetches.
int nextTransferId = 1;

// The upper bound for failure numbers taken from the page, which holds only while stopped is the
// last value of HttpFailure.
constexpr int lastFailure = static_cast<int>(HttpFailure::stopped);

// A zero or negative time-out reaches the page as 1 millisecond.
int clampedMilliseconds(int milliseconds) {
    return std::max(milliseconds, 1);
}
} // namespace

// The page's end of a fetch: failure is an HttpFailure, the body (length bytes) belongs to the
// page and is only read during the call.
extern "C" EMSCRIPTEN_KEEPALIVE void gridbloom_fetch_done(void* client, int id, int failure, const char* body,
                                                          int length) {
    HttpAnswer answer;
    // A number outside the known range becomes receive, so that it never turns into an enum value
    // without a name.
    answer.failure =
        failure >= 0 && failure <= lastFailure ? static_cast<HttpFailure>(failure) : HttpFailure::receive;
    if (answer.failure == HttpFailure::none && body != nullptr && length > 0) {
        answer.body.assign(body, static_cast<std::size_t>(length));
    }
    static_cast<FetchHttpClient*>(client)->finish(id, std::move(answer));
}

FetchHttpClient::~FetchHttpClient() {
    // An aborted fetch does not call back, so the page cannot reach this client once it is gone.
    for (const auto& entry : transfers_) {
        gridbloom_fetch_abort(entry.first);
    }
}

HttpAnswer FetchHttpClient::post(const HttpPost&, std::stop_token) {
    return {HttpFailure::open, {}};
}

void FetchHttpClient::postInBackground(const HttpPost& request, std::stop_token stop,
                                       std::function<void(HttpAnswer)> completion) {
    // Answered before anything is stored: a stop_callback made on a stopped token runs inside its
    // own constructor, and finish would then erase the entry whose onStop is still being set.
    if (stop.stop_requested()) {
        completion({HttpFailure::stopped, {}});
        return;
    }
    const int id = nextTransferId++;
    Transfer& transfer = transfers_[id];
    transfer.completion = std::move(completion);
    const std::string url = urlOf(request);
    const std::string headers = headerLines(request);
    const int bodyLength = static_cast<int>(std::min<std::size_t>(request.body.size(), INT_MAX));
    // The page takes an int, so a larger limit is lowered to INT_MAX.
    const int maxAnswer = static_cast<int>(std::min<std::size_t>(request.maxAnswerBytes, INT_MAX));
    gridbloom_fetch_start(this, id, url.c_str(), headers.c_str(),
                          reinterpret_cast<const std::uint8_t*>(request.body.data()), bodyLength,
                          clampedMilliseconds(request.connectTimeoutMilliseconds),
                          clampedMilliseconds(request.idleTimeoutMilliseconds),
                          clampedMilliseconds(request.transferTimeoutMilliseconds), maxAnswer);
    transfer.onStop = std::make_unique<std::stop_callback<std::function<void()>>>(
        stop, std::function<void()>([this, id] {
            // The abort comes first, so the page does not report this fetch after the completion
            // has been told that it stopped.
            gridbloom_fetch_abort(id);
            finish(id, {HttpFailure::stopped, {}});
        }));
}

void FetchHttpClient::finish(int id, HttpAnswer answer) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) {
        return;
    }
    // Taken out first: the completion may start the next post.
    Transfer transfer = std::move(found->second);
    transfers_.erase(found);
    transfer.completion(std::move(answer));
}

std::string FetchHttpClient::urlOf(const HttpPost& request) {
    const bool ipv6 = request.host.find(':') != std::string::npos;
    const std::string host = ipv6 ? "[" + request.host + "]" : request.host;
    const std::string path =
        request.path.empty() || request.path.front() != '/' ? "/" + request.path : request.path;
    return std::string(request.https ? "https" : "http") + "://" + host + ":" + std::to_string(request.port) +
           path;
}

std::string FetchHttpClient::headerLines(const HttpPost& request) {
    std::string lines;
    for (const HttpHeader& header : request.headers) {
        const auto breaks = [](const std::string& text) {
            return text.find_first_of("\r\n") != std::string::npos;
        };
        // A header without a name is skipped too, and the others are still sent.
        if (header.name.empty() || breaks(header.name) || breaks(header.value)) {
            continue;
        }
        lines += header.name + ": " + header.value + "\n";
    }
    return lines;
}
