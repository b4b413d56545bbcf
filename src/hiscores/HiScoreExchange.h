#pragma once
#include "base/CriticalSection.h"
#include "base/Thread.h"
#include "hiscores/HiScoreRecord.h"
#include "hiscores/HiScoreServerSettings.h"
#include "platform/HttpClient.h"
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class Clock;
class HiScoreTables;

// One exchange with the hiscore server at a time: the request composed from the tables, posted on
// a worker thread (or in the background, for a client that posts so), the answer kept until the
// main thread takes it, and the status line that says how far it got. The worker touches only the
// request, the answer, the status line and the two flags; never the tables or a file.
class HiScoreExchange : private Thread {
public:
    // ended is called as the last thing an exchange does, after its result is published: on the
    // worker, or on the main thread for a client that posts in the background.
    HiScoreExchange(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                    std::function<void()> ended = {});
    // Stops a running exchange and waits for the worker.
    ~HiScoreExchange() override;

    // The request document: the local file's records, its root carrying the product, the
    // identity (only when there is one), the tables' shape and the checksum.
    static std::string requestText(const HiScoreTables& tables, std::uint32_t productId);
    // "--" and 32 characters of "abcdef0123456789" from the game's generator seeded with the time.
    static std::string makeBoundary(std::int64_t secondsNow);
    // The POST: headers, and the multipart body around the request text.
    HttpPost makeRequest(const std::string& boundary, const std::string& text) const;

    // Posts the request of the tables, unless an exchange runs (false then). An answer not taken
    // by then is dropped.
    bool post(const HiScoreTables& tables, std::uint32_t productId);
    bool running() const { return !exchangeDone_.load(std::memory_order_acquire); }

    // A whole answer and the results its request carried unregistered.
    struct Received {
        std::string answer;
        std::vector<HiScoreRecord> sentUnregistered;
    };
    // The answer received since the last take, once; none when none arrived.
    std::optional<Received> takeAnswer();

    // The status line, shared with the worker.
    void setStatus(const std::string& text);
    std::string status() const;

    // Ends the exchange in progress at once and waits for its worker.
    void stop();

private:
    void run() override;
    // Publishes the result of the post: the answer text, the status line, the completion flag.
    void finish(HttpAnswer answer);

    HttpClient& http_;
    Clock& clock_;
    HiScoreServerSettings server_;
    std::function<void()> ended_;

    mutable CriticalSection statusLock_;
    std::string statusLine_;
    // Built before the worker starts: the worker only reads it.
    HttpPost request_;
    std::vector<HiScoreRecord> sentUnregistered_;
    std::string answerText_;
    std::atomic<bool> syncComplete_{false};
    // Set by the worker as its last step: a worker that has ended may be joined at once.
    std::atomic<bool> exchangeDone_{true};
    std::stop_source stop_;
};
