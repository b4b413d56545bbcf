#include "platform/win32/WinInetHttpClient.h"
#include "platform/win32/WideText.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <windows.h>
#include <wininet.h>

namespace {

constexpr std::chrono::milliseconds boundsCheckPeriod{50};

// How far one exchange got, as WinINet's status callback reports it: a failure before the
// connection stands is the connection's, one before the request went out the sending's.
enum class Stage { opening, connected, sent };

// One post, shared by the caller that waits and the worker that runs it: whichever ends its part
// last frees it.
class Exchange : public std::enable_shared_from_this<Exchange> {
public:
    explicit Exchange(HttpPost request) : request_(std::move(request)) {}

    // The worker's part: runs the post, then reports its answer unless the caller gave up.
    void run() {
        const HttpAnswer answer = exchange();
        closeHandles();
        std::lock_guard guard(lock_);
        answer_ = answer;
        changed_.notify_all();
    }

    // The caller's part: the answer, or stopped, or a failure at a deadline: the whole
    // transfer's, the connection's, or a silence longer than the idle bound once connected.
    HttpAnswer await(std::stop_token stop) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(request_.transferTimeoutMilliseconds);
        // Registered before the lock is taken: a stop requested already runs the wake right here.
        const std::stop_callback wake(stop, [this] {
            std::lock_guard guard(lock_);
            stopped_ = true;
            changed_.notify_all();
        });
        std::unique_lock lock(lock_);
        // The answer and a stop wake the wait; the bounds, which move with the worker's progress,
        // are looked at between slices.
        while (
            !changed_.wait_for(lock, boundsCheckPeriod, [this] { return answer_.has_value() || stopped_; })) {
            if (Clock::now() >= std::min(deadline, lastProgress() + silenceAllowed())) {
                break;
            }
        }
        if (answer_ && !stopped_) {
            return *answer_;
        }
        const HttpFailure failure = stopped_                          ? HttpFailure::stopped
                                    : stage_.load() == Stage::opening ? HttpFailure::connect
                                                                      : HttpFailure::receive;
        lock.unlock();
        // Closing makes WinINet drop the connection under the worker's blocked call. Wine's
        // close can wait for that call to end, which a silent server may never let happen, so
        // the caller leaves the closing to a thread of its own and returns at once.
        std::thread([self = shared_from_this()] { self->closeHandles(); }).detach();
        return {failure, {}};
    }

    static void CALLBACK onStatus(HINTERNET, DWORD_PTR context, DWORD status, LPVOID, DWORD) {
        if (context == 0) {
            return;
        }
        auto& exchange = *reinterpret_cast<Exchange*>(context);
        exchange.progressed();
        if (status == INTERNET_STATUS_CONNECTED_TO_SERVER) {
            exchange.stage_ = Stage::connected;
        } else if (status == INTERNET_STATUS_REQUEST_SENT) {
            exchange.stage_ = Stage::sent;
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    void progressed() { lastProgress_ = Clock::now().time_since_epoch().count(); }
    Clock::time_point lastProgress() const {
        return Clock::time_point(Clock::duration(lastProgress_.load()));
    }
    // Before the connection stands the connect time-out bounds the wait, after it the idle one.
    Clock::duration silenceAllowed() const {
        return std::chrono::milliseconds(stage_.load() == Stage::opening ? request_.connectTimeoutMilliseconds
                                                                         : request_.idleTimeoutMilliseconds);
    }

    HttpAnswer exchange();
    bool openHandles();
    bool addHeaders();
    HttpFailure sendFailure() const;
    HttpAnswer readAnswer();
    static std::optional<std::string> header(HINTERNET handle, DWORD query);
    static std::optional<std::uint64_t> contentLength(HINTERNET handle);

    // Closes the handles once, whoever asks first; the root handle takes its children along.
    // The closing itself runs outside the lock: it may wait for the other thread's call, which
    // may want the lock for its next handle.
    void closeHandles() {
        HINTERNET root = nullptr;
        {
            std::lock_guard guard(handleLock_);
            root = std::exchange(internet_, nullptr);
            connection_ = handle_ = nullptr;
            closed_ = true;
        }
        if (root != nullptr) {
            InternetCloseHandle(root);
        }
    }

    // The request handle for the worker's next call; none once the handles were closed.
    HINTERNET requestHandle() {
        std::lock_guard guard(handleLock_);
        return closed_ ? nullptr : handle_;
    }

    const HttpPost request_;
    std::atomic<Stage> stage_{Stage::opening};
    // When a status or a chunk of the answer last arrived, in ticks of the steady clock.
    std::atomic<Clock::rep> lastProgress_{Clock::now().time_since_epoch().count()};
    std::mutex handleLock_;
    HINTERNET internet_ = nullptr;
    HINTERNET connection_ = nullptr;
    HINTERNET handle_ = nullptr;
    bool closed_ = false;
    // Why the handles could not be set up; "stopped" when a stop closed them first.
    HttpFailure failure_ = HttpFailure::stopped;
    std::mutex lock_;
    std::condition_variable changed_;
    std::optional<HttpAnswer> answer_;
    bool stopped_ = false;
};

std::wstring agentOf(const HttpPost& request) {
    for (const HttpHeader& header : request.headers) {
        if (header.name == "User-Agent") {
            return widetext::widen(header.value);
        }
    }
    return L"Gridbloom";
}

void setTimeout(HINTERNET handle, DWORD option, int milliseconds) {
    DWORD value = static_cast<DWORD>(milliseconds);
    InternetSetOptionW(handle, option, &value, sizeof value);
}

bool Exchange::openHandles() {
    std::lock_guard guard(handleLock_);
    if (closed_) {
        return false;
    }
    internet_ = InternetOpenW(agentOf(request_).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (internet_ == nullptr) {
        failure_ = HttpFailure::open;
        return false;
    }
    InternetSetStatusCallbackW(internet_, &Exchange::onStatus);
    setTimeout(internet_, INTERNET_OPTION_CONNECT_TIMEOUT, request_.connectTimeoutMilliseconds);
    setTimeout(internet_, INTERNET_OPTION_SEND_TIMEOUT, request_.idleTimeoutMilliseconds);
    setTimeout(internet_, INTERNET_OPTION_RECEIVE_TIMEOUT, request_.idleTimeoutMilliseconds);
    // None of these calls touches the network: the connection is made when the request is sent.
    const auto context = reinterpret_cast<DWORD_PTR>(this);
    connection_ = InternetConnectW(internet_, widetext::widen(request_.host).c_str(), request_.port, nullptr,
                                   nullptr, INTERNET_SERVICE_HTTP, 0, context);
    if (connection_ == nullptr || request_.host.empty()) {
        failure_ = HttpFailure::connect;
        return false;
    }
    const wchar_t* accept[] = {L"text/*", nullptr};
    const DWORD flags = INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        (request_.https ? INTERNET_FLAG_SECURE : 0);
    handle_ = HttpOpenRequestW(connection_, L"POST", widetext::widen(request_.path).c_str(), nullptr, nullptr,
                               accept, flags, context);
    if (handle_ == nullptr || !addHeaders()) {
        failure_ = HttpFailure::open;
        return false;
    }
    return true;
}

bool Exchange::addHeaders() {
    for (const HttpHeader& header : request_.headers) {
        const std::wstring line = widetext::widen(header.name + ": " + header.value + "\r\n");
        if (!HttpAddRequestHeadersW(handle_, line.c_str(), static_cast<DWORD>(-1),
                                    HTTP_ADDREQ_FLAG_ADD | HTTP_ADDREQ_FLAG_REPLACE)) {
            return false;
        }
    }
    return true;
}

// A secure connection that could not be set up: the server's certificate is not trusted, names
// another host, is out of date or revoked, or the TLS handshake failed. WinINet reports these
// after the TCP connection stood, but no secure connection to the server was made.
bool isSecureConnectionFailure(DWORD error) {
    switch (error) {
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_CLIENT_AUTH_CERT_NEEDED:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
        return true;
    default:
        return false;
    }
}

HttpFailure Exchange::sendFailure() const {
    const DWORD error = GetLastError();
    if (error == ERROR_INTERNET_OPERATION_CANCELLED || error == ERROR_INVALID_HANDLE) {
        return HttpFailure::stopped;
    }
    if (isSecureConnectionFailure(error)) {
        return HttpFailure::connect;
    }
    switch (stage_.load()) {
    case Stage::opening:
        return HttpFailure::connect;
    case Stage::connected:
        return HttpFailure::send;
    case Stage::sent:
        break;
    }
    // HttpSendRequest also waits for the answer's head, which can break off or stall.
    return HttpFailure::receive;
}

// A header's text; none when the answer has no such header.
std::optional<std::string> Exchange::header(HINTERNET handle, DWORD query) {
    char text[4096];
    DWORD size = sizeof text - 1;
    if (!HttpQueryInfoA(handle, query, text, &size, nullptr)) {
        return std::nullopt;
    }
    return std::string(text, size);
}

std::optional<std::uint64_t> Exchange::contentLength(HINTERNET handle) {
    const std::optional<std::string> text = header(handle, HTTP_QUERY_CONTENT_LENGTH);
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos ||
        text->size() > 18) {
        return std::nullopt;
    }
    return std::stoull(*text);
}

HttpAnswer Exchange::readAnswer() {
    // WinINet takes bytes without a status line for an HTTP/0.9 answer and makes up a head of
    // "HTTP/1.0 200 OK" alone; a real HTTP/1.x answer has at least one header after its status.
    HINTERNET handle = requestHandle();
    const std::optional<std::string> head =
        handle ? header(handle, HTTP_QUERY_RAW_HEADERS_CRLF) : std::nullopt;
    const std::size_t statusEnd = head ? head->find("\r\n") : std::string::npos;
    if (!head || head->rfind("HTTP/1.", 0) != 0 || statusEnd == std::string::npos ||
        head->compare(statusEnd, 4, "\r\n\r\n") == 0 || statusEnd + 2 >= head->size()) {
        return {HttpFailure::receive, {}};
    }
    const std::optional<std::uint64_t> length = contentLength(handle);
    if (length && *length > request_.maxAnswerBytes) {
        return {HttpFailure::receive, {}};
    }
    std::string body;
    char buffer[16384];
    for (;;) {
        handle = requestHandle();
        DWORD got = 0;
        if (handle == nullptr || !InternetReadFile(handle, buffer, sizeof buffer, &got)) {
            return {HttpFailure::receive, {}};
        }
        if (got == 0) {
            break;
        }
        if (got > request_.maxAnswerBytes - body.size()) {
            return {HttpFailure::receive, {}};
        }
        body.append(buffer, got);
        progressed();
    }
    // WinINet ends a body that broke off short of its announced length as if it were whole.
    if (length && *length != body.size()) {
        return {HttpFailure::receive, {}};
    }
    return {HttpFailure::none, std::move(body)};
}

HttpAnswer Exchange::exchange() {
    if (!openHandles()) {
        return {failure_, {}};
    }
    HINTERNET handle = requestHandle();
    if (handle == nullptr || !HttpSendRequestW(handle, nullptr, 0, const_cast<char*>(request_.body.data()),
                                               static_cast<DWORD>(request_.body.size()))) {
        return {sendFailure(), {}};
    }
    return readAnswer();
}

} // namespace

HttpAnswer WinInetHttpClient::post(const HttpPost& request, std::stop_token stop) {
    if (stop.stop_requested()) {
        return {HttpFailure::stopped, {}};
    }
    auto exchange = std::make_shared<Exchange>(request);
    // The worker keeps the exchange alive while its WinINet calls run, past a caller that left.
    std::thread([exchange] { exchange->run(); }).detach();
    return exchange->await(std::move(stop));
}
