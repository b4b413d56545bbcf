/*
 * Performs one blocking HTTP POST with libcurl's multi interface, so that a stop request can
 * interrupt the wait. post builds the headers and URL, configures an easy handle, then alternates
 * between moving data and polling until the transfer ends, stalls or is stopped. onData gathers
 * the answer in a Received on post's stack, Progress measures stalls, and failureOf turns curl's
 * result into the failed step. Handles are made anew for each call, so no connection is reused
 * between posts.
 */
#include "platform/curl/CurlHttpClient.h"
#include <chrono>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The wait wakes this often only to check the idle bound; a stop wakes it at once.
constexpr int pollMilliseconds = 50;

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Received {
    std::string body;
    std::size_t limit = 0;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& received = *static_cast<Received*>(user);
    const std::size_t bytes = size * count;
    // The body never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and 8
    // bytes held, a chunk of 3 is refused whole.
    if (bytes > received.limit - received.body.size()) {
        return 0; // makes curl fail the transfer with CURLE_WRITE_ERROR
    }
    received.body.append(data, bytes);
    return bytes;
}

std::unique_ptr<CURLU, UrlDeleter> makeUrl(const HttpPost& request) {
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    const std::string port = std::to_string(request.port);
    // Setting the parts one by one keeps a host setting from smuggling in a path or credentials.
    if (!url || request.host.empty() ||
        curl_url_set(url.get(), CURLUPART_SCHEME, request.https ? "https" : "http", 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_HOST, request.host.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK ||
        curl_url_set(url.get(), CURLUPART_PATH, request.path.c_str(), 0) != CURLUE_OK) {
        return nullptr;
    }
    return url;
}

// Returns none when an allocation fails, and the owner then frees what was already chained.
std::unique_ptr<curl_slist, ListDeleter> makeHeaders(const HttpPost& request) {
    // "Expect:" keeps curl from waiting for a "100 Continue" the server need not send.
    std::unique_ptr<curl_slist, ListDeleter> list(curl_slist_append(nullptr, "Expect:"));
    for (const HttpHeader& header : request.headers) {
        const std::string line = header.name + ": " + header.value;
        // Appending to a list that has a head keeps that head.
        if (!list || !curl_slist_append(list.get(), line.c_str())) {
            return nullptr;
        }
    }
    return list;
}

HttpFailure failureOf(CURLcode code, CURL* easy) {
    switch (code) {
    case CURLE_OK:
        return HttpFailure::none;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_URL_MALFORMAT:
    // No TLS session with a server whose certificate or name does not check out.
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return HttpFailure::connect;
    // Curl reports connect and whole-transfer time-outs with this one code, and post uses it for a
    // stall as well. The connect time stays 0 until a connection exists, which tells the two steps
    // apart.
    case CURLE_OPERATION_TIMEDOUT: {
        curl_off_t connected = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
        return connected == 0 ? HttpFailure::connect : HttpFailure::receive;
    }
    case CURLE_SEND_ERROR:
        return HttpFailure::send;
    case CURLE_OUT_OF_MEMORY:
    case CURLE_FAILED_INIT:
        return HttpFailure::open;
    default:
        return HttpFailure::receive;
    }
}

// How long a connected transfer has moved no byte in either direction.
class Progress {
public:
    // Must be called repeatedly, as each call compares the byte counts with those of the call
    // before. While unconnected the clock keeps restarting, so the idle bound leaves that phase to
    // the connect time-out. Waiting for the server's first answer byte counts as idle.
    std::chrono::steady_clock::duration idleFor(CURL* easy) {
        curl_off_t connected = 0, sent = 0, received = 0;
        curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected);
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        const auto now = std::chrono::steady_clock::now();
        if (connected == 0 || sent != sent_ || received != received_) {
            sent_ = sent;
            received_ = received;
            last_ = now;
        }
        return now - last_;
    }

private:
    // No real count equals -1, so the first call registers as progress.
    curl_off_t sent_ = -1;
    curl_off_t received_ = -1;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

void configure(CURL* easy, CURLU* url, curl_slist* headers, const HttpPost& request, Received& received,
               const std::string& authorityFile) {
    curl_easy_setopt(easy, CURLOPT_CURLU, url);
    // Limits the transfer to the one scheme asked for.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, request.https ? "https" : "http");
    if (request.https) {
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!authorityFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, authorityFile.c_str());
            // Clears the default certificate folder, so that authorities there are not accepted
            // beside those in the given file.
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
    }
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // Keeps curl from using signals for time-outs, which would be unsuitable in a worker thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets the body contain zero bytes. Curl keeps only a pointer to the body,
    // as it does for the header list and the URL handle, so all three must outlive the transfer.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMilliseconds));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.transferTimeoutMilliseconds));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &received);
}

} // namespace

CurlHttpClient::CurlHttpClient(std::string authorityFile) : authorityFile_(std::move(authorityFile)) {
    // Global initialisation is done once per process, however many clients are made and from
    // whichever threads.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpAnswer CurlHttpClient::post(const HttpPost& request, std::stop_token stop) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    auto headers = makeHeaders(request);
    if (!easy || !multi || !headers) {
        return {HttpFailure::open, {}};
    }
    const auto url = makeUrl(request);
    if (!url) {
        return {HttpFailure::connect, {}};
    }
    Received received;
    received.limit = request.maxAnswerBytes;
    configure(easy.get(), url.get(), headers.get(), request, received, authorityFile_);
    // From here the multi handle drives the easy one, so later exits must pass the removal below.
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) {
        return {HttpFailure::open, {}};
    }
    // Declared after the multi handle, so it is gone (and a running wake has returned) before
    // the handle is cleaned up. A stop requested already runs the wake here, at once.
    const std::stop_callback wake(stop, [&multi] { curl_multi_wakeup(multi.get()); });
    Progress progress;
    // Starts at 1 so that the loop is entered; curl_multi_perform then sets it to 0 when the
    // transfer is over.
    int running = 1;
    bool idle = false;
    while (running > 0 && !stop.stop_requested() && !idle) {
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            break;
        }
        idle = progress.idleFor(easy.get()) > std::chrono::milliseconds(request.idleTimeoutMilliseconds);
        if (running > 0 && !idle) {
            // Returns early on socket activity or a wake. A wake sent between the loop's stop
            // check and this call is remembered by curl, so it is not lost.
            curl_multi_poll(multi.get(), nullptr, 0, pollMilliseconds, nullptr);
        }
    }
    // Read once, so the outcome stays consistent from here on. A stop seen now wins even over an
    // answer that has just completed.
    const bool stopped = stop.stop_requested();
    // This is the fallback when curl posts no final result: a stall becomes a time-out, and a
    // failed perform becomes a receive error. A transfer that finishes in the same pass in which
    // it was found idle still gets its real result below.
    CURLcode code = idle ? CURLE_OPERATION_TIMEDOUT : CURLE_RECV_ERROR;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) {
            code = message->data.result;
        }
    }
    // The result was copied out first, because messages do not survive the removal. The easy
    // handle itself stays readable for failureOf.
    curl_multi_remove_handle(multi.get(), easy.get());
    if (stopped) {
        return {HttpFailure::stopped, {}};
    }
    const HttpFailure failure = failureOf(code, easy.get());
    // A partial body is dropped on failure. An HTTP error status is no failure here, since curl
    // reports it as a completed transfer.
    return {failure, failure == HttpFailure::none ? std::move(received.body) : std::string()};
}
