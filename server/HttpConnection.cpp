/*
 * Carries one HTTP exchange over one socket. start() arms the deadline and reads; what arrives
 * goes through the parser, and a complete sync request is handled on a worker, whose outcome
 * returns to the socket's executor to be written. Refusals leave through the same answer(), after
 * which the sending side is shut and input is drained until the peer closes or the deadline
 * passes. Pending handlers hold a shared_ptr to the object and so keep it alive, while closed_
 * tells the late ones that closeNow() has already run.
 */
#include "HttpConnection.h"
#include "ClientAddress.h"
#include "MultipartForm.h"
#include "RequestLog.h"
#include "SyncService.h"
#include "hiscores/HiScoreProtocol.h"
#include <algorithm>
#include <boost/asio/post.hpp>
#include <boost/beast/http/write.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace http = boost::beast::http;

namespace {

constexpr const char* syncPath = hiscoreprotocol::requestPath;
// The most read from the socket at a time.
constexpr std::size_t readSize = 16384;

} // namespace

// Settings, service, workers and log are kept by reference and must outlive the connection. The
// timer takes the socket's executor, so its handler is serialized with the transfer's when that
// executor is a strand.
HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& peer,
                               std::unique_ptr<ConnectionLimiter::Ticket> ticket,
                               const HttpSettings& settings, SyncService& service,
                               boost::asio::thread_pool& workers, RequestLog& log)
    : socket_(std::move(socket)), peer_(peer), ticket_(std::move(ticket)), settings_(settings),
      service_(service), workers_(workers), log_(log), deadline_(socket_.get_executor()) {}

// The object must already be owned by a shared_ptr, or shared_from_this() throws.
void HttpConnection::start() {
    parser_.emplace();
    parser_->body_limit(settings_.maxRequestBytes);
    parser_->header_limit(static_cast<std::uint32_t>(settings_.maxHeaderBytes));
    // Set once rather than per read, so a client that trickles bytes cannot extend it. It also
    // covers the worker's time; answer() later rearms the timer, which ends this wait with an
    // error and so skips the 408.
    deadline_.expires_after(settings_.requestTimeout);
    deadline_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error && !self->closed_) {
            self->logRequest(408, "closed at its deadline");
            self->closeNow();
        }
    });
    readSome();
}

// With limits of, say, 8192 header and 65536 request bytes, 73728 may arrive while the header is
// incomplete. Once it proves to be 300 bytes long the limit falls to 65836, possibly below what
// was already received, hence the test before the unsigned subtraction.
std::size_t HttpConnection::room() const {
    const std::size_t header = parser_->is_header_done() ? headerBytes_ : settings_.maxHeaderBytes;
    const std::size_t limit = header + settings_.maxRequestBytes;
    return limit > received_ ? limit - received_ : 0;
}

void HttpConnection::readSome() {
    const std::size_t allowed = std::min(room(), readSize);
    // Reads are started only while the request is incomplete, so a used-up allowance means that it
    // is too large.
    if (allowed == 0) {
        answer(http::status::payload_too_large, {}, "rejected by the HTTP layer");
        return;
    }
    socket_.async_read_some(buffer_.prepare(allowed),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t bytes) {
                                self->onReadSome(error, bytes);
                            });
}

void HttpConnection::onReadSome(boost::beast::error_code error, std::size_t bytes) {
    // The deadline may have closed the connection while this read was pending.
    if (closed_) {
        return;
    }
    buffer_.commit(bytes);
    received_ += bytes;
    if (error == boost::asio::error::eof) {
        // A peer that leaves without sending a byte gets neither an answer nor a log line; one
        // that stops midway through its request gets a 400.
        if (parser_->got_some()) {
            answer(http::status::bad_request, {}, "rejected by the HTTP layer");
        } else {
            closeNow();
        }
        return;
    }
    if (error) {
        closeNow();
        return;
    }
    // On false the answer is already being written, and another read here would compete with
    // drain().
    if (!parse()) {
        return;
    }
    if (parser_->is_done()) {
        onRequest();
    } else {
        readSome();
    }
}

// Loops because put() may take only part of the buffer at a time. The unused rest stays in buffer_
// for the next read, and a put() that takes nothing ends the loop, which would otherwise spin.
bool HttpConnection::parse() {
    boost::beast::error_code error;
    while (buffer_.size() > 0 && !parser_->is_done()) {
        std::size_t used = 0;
        try {
            used = parser_->put(buffer_.data(), error);
        } catch (const std::length_error&) {
            // A field longer than the library holds one (64 KiB), possible in the trailers when
            // the request limit is larger than that.
            answer(http::status::payload_too_large, {}, "rejected by the HTTP layer");
            return false;
        }
        buffer_.consume(used);
        parsed_ += used;
        if (headerBytes_ == 0 && parser_->is_header_done()) {
            // A parser that is not eager stops put() at the end of the header, so the running
            // total is now the header's length. Zero stands for not measured yet.
            headerBytes_ = parsed_;
        }
        // Nothing more to take from what is there: the rest is still on its way.
        if (error == http::error::need_more || (!error && used == 0)) {
            return true;
        }
        if (error) {
            const bool tooLarge = error == http::error::body_limit || error == http::error::header_limit;
            answer(tooLarge ? http::status::payload_too_large : http::status::bad_request, {},
                   "rejected by the HTTP layer");
            return false;
        }
    }
    return true;
}

void HttpConnection::onRequest() {
    // Tested before any routing, so a refused connection gets its 503 even for an unknown path or
    // a preflight.
    if (ticket_->place() != ConnectionLimiter::Place::served) {
        answerBusy();
        return;
    }
    const auto& request = parser_->get();
    if (request.method() == http::verb::options && RequestLog::decodedPath(request.target()) == syncPath) {
        answerPreflight();
        return;
    }
    if (request.method() != http::verb::post || RequestLog::decodedPath(request.target()) != syncPath) {
        answer(http::status::not_found, {}, "not served");
        return;
    }
    const MultipartForm form(request[http::field::content_type], request.body());
    auto text = form.field("text");
    // A missing field is refused within the exchange itself: the status is 200, the refusal is in
    // the body, and no worker is involved.
    if (!text) {
        const SyncService::Outcome outcome = SyncService::refusal("NO DATA");
        answer(http::status::ok, outcome.answer, outcome.summary);
        return;
    }
    // The request is read completely and the parser no longer changes: the worker may read it.
    boost::asio::post(workers_, [self = shared_from_this(), text = std::move(*text)] {
        // On the worker thread the connection is only read; changes to closed_, response_ and the
        // timer wait for the handler posted back below.
        SyncService::Outcome outcome = self->service_.handle(text, self->clientAddress());
        boost::asio::post(self->socket_.get_executor(), [self, outcome = std::move(outcome)]() mutable {
            if (!self->closed_) {
                self->answer(http::status::ok, std::move(outcome.answer), outcome.summary);
            }
        });
    });
}

void HttpConnection::answerBusy() {
    // Set before answer(), which starts writing this same response_ and leaves fields it does not
    // name as they are.
    response_.set(http::field::retry_after, std::to_string(settings_.retryAfter.count()));
    answer(http::status::service_unavailable, {},
           ticket_->place() == ConnectionLimiter::Place::overAddressCap ? "refused: over the per-address cap"
                                                                        : "refused: over the total cap");
}

std::string HttpConnection::clientAddress() const {
    if (!parser_ || !parser_->is_header_done()) {
        return peer_.to_string();
    }
    // A request may repeat the field, so each occurrence gives one view. The views point into the
    // parser's storage and must not outlive it.
    std::vector<std::string_view> forwarded;
    const auto [first, last] = parser_->get().equal_range("X-Forwarded-For");
    for (auto field = first; field != last; ++field) {
        forwarded.push_back(field->value());
    }
    return ClientAddress::forwarded(peer_, forwarded, settings_.trustedProxies).to_string();
}

std::string HttpConnection::allowedOrigin() const {
    if (settings_.allowedOrigin.empty() || !parser_ || !parser_->is_header_done()) {
        return {};
    }
    const auto origin = parser_->get().find(http::field::origin);
    if (origin == parser_->get().end() || origin->value().empty()) {
        return {};
    }
    const std::string value(origin->value());
    // Even under "*" the request's own origin is returned, so answer() echoes that origin and adds
    // Vary, as the response then differs from one origin to another.
    return settings_.allowedOrigin == "*" || value == settings_.allowedOrigin ? value : std::string();
}

void HttpConnection::answerPreflight() {
    if (allowedOrigin().empty()) {
        answer(http::status::not_found, {}, "not served");
        return;
    }
    // The page posts a form with the game's own headers; the browser asks which it may send.
    response_.set(http::field::access_control_allow_methods, "POST");
    response_.set(http::field::access_control_allow_headers, "Content-Type, Pragma, Accept, Accept-Language");
    // Lets the browser reuse the permission for 600 seconds before asking again.
    response_.set(http::field::access_control_max_age, "600");
    answer(http::status::no_content, {}, "preflight");
}

// The dashes remain when no complete header was parsed, as after a malformed start or an early
// deadline.
void HttpConnection::logRequest(int status, const std::string& summary) {
    std::string method = "-";
    std::string path = "-";
    if (parser_ && parser_->is_header_done()) {
        method = std::string(parser_->get().method_string());
        path = RequestLog::decodedPath(parser_->get().target());
    }
    log_.request(clientAddress(), method, path, status, summary);
}

void HttpConnection::answer(http::status status, std::string body, const std::string& summary) {
    // The client may open its next connection as soon as this answer reaches it.
    ticket_->answered();
    logRequest(static_cast<int>(status), summary);
    response_.version(11);
    response_.result(status);
    response_.set(http::field::content_type, status == http::status::ok ? "text/xml" : "text/plain");
    response_.set(http::field::connection, "close");
    if (const std::string origin = allowedOrigin(); !origin.empty()) {
        response_.set(http::field::access_control_allow_origin, origin);
        response_.set(http::field::vary, "Origin");
    }
    response_.body() = std::move(body);
    // Comes after the status, version and body, from which it works out Content-Length.
    response_.prepare_payload();
    // The answer has a deadline of its own: a client that does not take it is closed.
    deadline_.expires_after(settings_.requestTimeout);
    deadline_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error) {
            self->closeNow();
        }
    });
    http::async_write(socket_, response_, [self = shared_from_this()](boost::beast::error_code, std::size_t) {
        self->onWritten();
    });
}

void HttpConnection::onWritten() {
    boost::system::error_code ignored;
    // Closes only the sending direction: the client sees the end of the answer while its remaining
    // bytes can still be read.
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    drain();
}

void HttpConnection::drain() {
    // Closing with unread bytes would reset the connection and could lose the answer on its way:
    // whatever the client still sends is read and dropped until it closes (or the deadline).
    socket_.async_read_some(boost::asio::buffer(drained_),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                                if (error) {
                                    self->closeNow();
                                } else {
                                    self->drain();
                                }
                            });
}

void HttpConnection::closeNow() {
    // Both the deadline and a failed read can lead here, and the second call must find nothing
    // left to do.
    if (closed_) {
        return;
    }
    closed_ = true;
    // Ends the pending wait, whose handler would otherwise keep the object alive until the
    // deadline.
    deadline_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    // The connection counts for as long as its socket is open, no longer.
    ticket_.reset();
}
