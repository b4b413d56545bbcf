#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

struct HttpHeader {
    std::string name;
    std::string value;
};

// One HTTP/1.1 POST and the limits it runs under.
struct HttpPost {
    std::string host;
    std::uint16_t port = 80;
    // Over TLS, the server's certificate and name checked; never falls back to plain HTTP.
    bool https = false;
    std::string path;
    // Sent in this order; each replaces a header of the same name the client would send itself.
    std::vector<HttpHeader> headers;
    // Sent byte for byte.
    std::string body;
    int connectTimeoutMilliseconds = 30000;
    // A transfer that moves no byte for this long counts as terminated by the remote host.
    int idleTimeoutMilliseconds = 30000;
    // The whole exchange, so a server that trickles bytes cannot hold the transfer forever.
    int transferTimeoutMilliseconds = 120000;
    // A longer answer counts as terminated by the remote host.
    std::size_t maxAnswerBytes = std::size_t{1} << 20;
};

// The step at which a post failed.
enum class HttpFailure {
    none,
    // No client session could be set up.
    open,
    // The server could not be reached (unknown host, refused, connect time-out).
    connect,
    // The request could not be sent completely.
    send,
    // The answer broke off before it was complete, stalled, or grew beyond its bound.
    receive,
    // The caller asked to stop.
    stopped,
};

struct HttpAnswer {
    HttpFailure failure = HttpFailure::none;
    // The whole body of the answer when failure is none.
    std::string body;
};

// The internet client of the hiscore exchange.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Posts the request and gathers the whole answer body, whatever its HTTP status; names the
    // failed step otherwise. Safe to call from a worker thread; one call at a time.
    // A stop requested on the token's source, from any thread and at any moment (before the call
    // too), ends the call at once with HttpFailure::stopped: an implementation registers a
    // std::stop_callback that wakes its wait (curl: curl_multi_wakeup; WinINet: closing the
    // request handle; a browser fetch: its AbortController), and never merely polls the token.
    virtual HttpAnswer post(const HttpPost& request, std::stop_token stop) = 0;

    // True for a client that cannot wait for an answer (a browser page has no threads to block):
    // the caller then starts its posts with postInBackground from the main thread instead of
    // calling post from a worker.
    virtual bool postsInBackground() const { return false; }
    // Starts the post and returns; completion gets what post would have returned, once, on the
    // main thread between two frames. A stop requested on the token's source before the answer
    // calls it at once with HttpFailure::stopped. A client that waits runs post before returning.
    virtual void postInBackground(const HttpPost& request, std::stop_token stop,
                                  std::function<void(HttpAnswer)> completion) {
        completion(post(request, stop));
    }
};
