#pragma once
#include "platform/HttpClient.h"
#include <functional>
#include <map>
#include <memory>
#include <stop_token>

// The exchange over the browser's fetch(). The page cannot wait for an answer, so every post
// goes to the background and completes from the browser's event loop between two frames. The
// browser decides some headers itself (Connection, User-Agent): those the game sets are dropped;
// the body goes byte for byte. A server on another origin must allow the page's origin (the
// hiscore server's --allow-origin). Fetch has no separate connect step: a post that has no answer
// within the connect time-out, or that the browser refuses, counts as not connected.
class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient() = default;
    // Aborts the fetches still running; their completions are never called.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    // A page cannot block for an answer: always HttpFailure::open.
    HttpAnswer post(const HttpPost& request, std::stop_token stop) override;
    bool postsInBackground() const override { return true; }
    void postInBackground(const HttpPost& request, std::stop_token stop,
                          std::function<void(HttpAnswer)> completion) override;

    // The end of the fetch with that id, from the page; nothing when it was stopped before.
    void finish(int id, HttpAnswer answer);

    // The address of the request: scheme, host (an IPv6 address in brackets), port and path.
    static std::string urlOf(const HttpPost& request);
    // The headers as the page takes them: "Name: value" lines; lines that would break the list
    // (a name or value with a line break) are left out.
    static std::string headerLines(const HttpPost& request);

private:
    struct Transfer {
        std::function<void(HttpAnswer)> completion;
        std::unique_ptr<std::stop_callback<std::function<void()>>> onStop;
    };

    std::map<int, Transfer> transfers_;
};
