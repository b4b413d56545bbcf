/*
 * Sends the local hiscores to a server and holds the answer until it is asked for. post builds the
 * whole request on the calling thread, then either starts the worker, which enters run, or hands
 * the request to a client that posts in the background; both ways end in finish. finish writes the
 * answer before it raises syncComplete_, and raises exchangeDone_ after that; the acquire loads in
 * takeAnswer and running pair with those stores. The status line has a lock of its own because it
 * can be read while an exchange is changing it.
 */
#include "hiscores/HiScoreExchange.h"
#include "base/Random.h"
#include "hiscores/HiScoreTables.h"
#include "io/MemoryStream.h"
#include "io/Values.h"
#include "io/XmlWriter.h"
#include "platform/Clock.h"
#include <algorithm>
#include <string_view>

namespace {

// The status for a failed exchange, or none for a stop, which says nothing.
std::optional<std::string> failureStatus(HttpFailure failure) {
    switch (failure) {
    case HttpFailure::open:
        return "CANT OPEN INTERNET CONNECTION.";
    case HttpFailure::connect:
        return "UNABLE TO CONNECT TO SERVER.";
    case HttpFailure::send:
        return "CANT SEND DATA TO SERVER.";
    case HttpFailure::receive:
        return "CONNECTION TERMINATED BY REMOTE HOST.";
    case HttpFailure::none:
    // A successful exchange gets its text in finish, so it has none here either.
    case HttpFailure::stopped:
        break;
    }
    return std::nullopt;
}

} // namespace

HiScoreExchange::HiScoreExchange(HttpClient& http, Clock& clock, HiScoreServerSettings server,
                                 std::function<void()> ended)
    : http_(http), clock_(clock), server_(std::move(server)), ended_(std::move(ended)) {}

HiScoreExchange::~HiScoreExchange() {
    // The worker uses this object's members, so it has to be joined before they are destroyed; the
    // Thread base is destroyed after them, which would be too late.
    stop();
}

void HiScoreExchange::stop() {
    // Wakes the transfer's wait at once, so leaving the game never waits for the network.
    stop_.request_stop();
    join();
}

std::string HiScoreExchange::requestText(const HiScoreTables& tables, std::uint32_t productId) {
    const HiScoreTable& local = tables.local();
    std::string text;
    MemoryStream stream(text);
    XmlWriter writer(stream);
    // The tag is left open so that attributes can follow; the ">" written after the checksum
    // closes it, and the records come inside.
    writer.text("<HiScore");
    writer.attribute("product_id", values::fromInt(static_cast<std::int32_t>(productId)));
    if (!tables.clientGuid().empty()) {
        writer.attribute("client_guid", tables.clientGuid());
    }
    writer.attribute("num_modes", values::fromInt(static_cast<std::int32_t>(local.numModes())));
    writer.attribute("max_length", values::fromInt(static_cast<std::int32_t>(local.maxLength())));
    writer.attribute("checksum", local.checksum());
    writer.text(">\r\n");
    tables.writeLocalRecords(writer);
    writer.text("</HiScore>\r\n");
    return text;
}

std::string HiScoreExchange::makeBoundary(std::int64_t secondsNow) {
    static constexpr std::string_view digits = "abcdef0123456789";
    // The time is the sole input, cut to its low 32 bits, so two calls within the same second give
    // the same boundary.
    Random random(static_cast<std::uint32_t>(secondsNow));
    std::string boundary = "--";
    for (int i = 0; i < 32; ++i) {
        boundary += digits[static_cast<std::size_t>(random.next() % 16)];
    }
    return boundary;
}

HttpPost HiScoreExchange::makeRequest(const std::string& boundary, const std::string& text) const {
    HttpPost post;
    post.host = server_.host;
    post.port = server_.port;
    post.https = server_.https;
    post.path = server_.path;
    post.headers = {
        {"User-Agent", "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"},
        {"Accept", "text/*"},
        {"Pragma", "no-cache"},
        {"Content-Type", "multipart/form-data; boundary=" + boundary},
        {"Connection", "Close"},
        {"Accept-Language", "en-us"},
    };
    // Multipart wants two dashes before the boundary on a delimiter line and two more after it on
    // the last one. The boundary already begins with two, so these lines begin with four. The
    // empty line after Content-Disposition ends the part's headers.
    post.body = "--" + boundary + "\r\n" + "Content-Disposition: form-data; name=\"text\"\r\n\r\n" + text +
                "\r\n--" + boundary + "--\r\n\r\n";
    return post;
}

bool HiScoreExchange::post(const HiScoreTables& tables, std::uint32_t productId) {
    if (running()) {
        return false;
    }
    // A worker that has published its result is returning: wait for it.
    join();
    // No worker runs at this point, so relaxed order is enough.
    syncComplete_.store(false, std::memory_order_relaxed);
    request_ = makeRequest(makeBoundary(clock_.secondsNow()), requestText(tables, productId));
    // Taken together with the request, so that the answer is later paired with the results as they
    // were sent, even if the tables have changed since.
    sentUnregistered_ = tables.unregisteredResults();
    // Must be lowered before the exchange begins: a quick one could otherwise raise it first, and
    // running() would then stay true for good.
    exchangeDone_.store(false, std::memory_order_relaxed);
    if (http_.postsInBackground()) {
        setStatus("OPENING INTERNET CONNECTION...");
        http_.postInBackground(request_, stop_.get_token(),
                               [this](HttpAnswer answer) { finish(std::move(answer)); });
        return true;
    }
    start();
    return true;
}

void HiScoreExchange::run() {
    setStatus("OPENING INTERNET CONNECTION...");
    finish(http_.post(request_, stop_.get_token()));
}

void HiScoreExchange::finish(HttpAnswer answer) {
    if (answer.failure == HttpFailure::none) {
        // The answer is text: it ends at its first zero byte.
        answerText_ = std::move(answer.body);
        // Without a zero byte find gives npos, the largest size, and the text keeps its length.
        // With five bytes whose third is zero, find gives 2 and two characters remain.
        answerText_.resize(std::min(answerText_.size(), answerText_.find('\0')));
        setStatus("SYNCHRONIZATION COMPLETE.");
        syncComplete_.store(true, std::memory_order_release);
    } else if (const auto status = failureStatus(answer.failure)) {
        // A stopped exchange has no text, so the line keeps what it said last.
        setStatus(*status);
    }
    exchangeDone_.store(true, std::memory_order_release);
    // Both flags are up by now, so during this call running() is already false and a received
    // answer can be taken.
    if (ended_) {
        ended_();
    }
}

std::optional<HiScoreExchange::Received> HiScoreExchange::takeAnswer() {
    if (!syncComplete_.load(std::memory_order_acquire)) {
        return std::nullopt;
    }
    // Lowered so that a second call returns none. finish does not touch the two copied members
    // after raising the flag, so they need no lock here.
    syncComplete_.store(false, std::memory_order_relaxed);
    return Received{answerText_, sentUnregistered_};
}

void HiScoreExchange::setStatus(const std::string& text) {
    CriticalSection::Guard guard(statusLock_);
    statusLine_ = text;
}

std::string HiScoreExchange::status() const {
    CriticalSection::Guard guard(statusLock_);
    // The copy is made before the guard lets go of the lock, so the caller gets a whole line and
    // not a reference to one that may change.
    return statusLine_;
}
