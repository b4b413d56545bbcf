/*
 * Carries one connection through one request: read, route, handle, answer, drain, close. Socket
 * work runs on the socket's strand; only the service call runs on a worker, which posts its
 * outcome back. Each pending operation holds a shared pointer to the connection, so the object,
 * and with it the limiter's ticket, lasts until the last handler is gone. The closed_ flag tells
 * late handlers to do nothing.
 */
#include "HttpConnection.h"
#include "MultipartForm.h"
#include "RequestLog.h"
#include "SyncService.h"
#include "hiscores/HiScoreProtocol.h"
#include <boost/asio/post.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

namespace http = boost::beast::http;

namespace {

constexpr const char* syncPath = hiscoreprotocol::requestPath;

// The last address of "X-Forwarded-For": the one the trusted proxy added itself.
std::string lastForwarded(std::string_view header) {
    // "a, b " gives "b"; a header without a comma is taken whole, and one ending in a comma gives
    // an empty string.
    const std::size_t comma = header.rfind(',');
    std::string_view last = comma == std::string_view::npos ? header : header.substr(comma + 1);
    while (!last.empty() && last.front() == ' ') {
        last.remove_prefix(1);
    }
    while (!last.empty() && last.back() == ' ') {
        last.remove_suffix(1);
    }
    return std::string(last);
}

} // namespace

HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket,
                               std::unique_ptr<ConnectionLimiter::Ticket> ticket,
                               const HttpSettings& settings, SyncService& service,
                               boost::asio::thread_pool& workers, RequestLog& log)
    : socket_(std::move(socket)), ticket_(std::move(ticket)), settings_(settings), service_(service),
      workers_(workers), log_(log), deadline_(socket_.get_executor()) {
    // The address is kept now because it can no longer be asked of the socket once that is closed.
    boost::system::error_code error;
    const auto endpoint = socket_.remote_endpoint(error);
    peer_ = error ? std::string("unknown") : endpoint.address().to_string();
}

// Separate from the constructor because shared_from_this() needs a shared pointer that already
// owns the object.
void HttpConnection::start() {
    parser_.emplace();
    parser_->body_limit(settings_.maxRequestBytes);
    parser_->header_limit(static_cast<std::uint32_t>(settings_.maxHeaderBytes));
    deadline_.expires_after(settings_.requestTimeout);
    deadline_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        // The timer's handler may already be queued when closeNow() cancels it, so the error code
        // alone is not enough.
        if (!error && !self->closed_) {
            self->logRequest(408, "closed at its deadline");
            self->closeNow();
        }
    });
    http::async_read(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](boost::beast::error_code error, std::size_t) { self->onRead(error); });
}

void HttpConnection::onRead(boost::beast::error_code error) {
    // Closing the socket makes a pending read end with an error, which must not be answered.
    if (closed_) {
        return;
    }
    if (error == http::error::body_limit || error == http::error::header_limit) {
        answer(http::status::payload_too_large, {}, "rejected by the HTTP layer");
        return;
    }
    // The client closed instead of sending a request: nobody to answer, and nothing is logged.
    if (error == http::error::end_of_stream || error == boost::asio::error::eof) {
        closeNow();
        return;
    }
    if (error) {
        answer(http::status::bad_request, {}, "rejected by the HTTP layer");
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
    // A missing field is refused in the body of a 200 answer, in the same form as the service's
    // own outcomes.
    if (!text) {
        const SyncService::Outcome outcome = SyncService::refusal("NO DATA");
        answer(http::status::ok, outcome.answer, outcome.summary);
        return;
    }
    // The request is read completely and the parser no longer changes: the worker may read it.
    boost::asio::post(workers_, [self = shared_from_this(), text = std::move(*text)] {
        SyncService::Outcome outcome = self->service_.handle(text, self->clientAddress());
        // Back to the strand, since the socket, the response and closed_ are not locked. The
        // request's deadline keeps running during the service call, so the connection may be
        // closed by now; the outcome is then dropped, though the service has already handled the
        // text.
        boost::asio::post(self->socket_.get_executor(), [self, outcome = std::move(outcome)]() mutable {
            if (!self->closed_) {
                self->answer(http::status::ok, std::move(outcome.answer), outcome.summary);
            }
        });
    });
}

// The forwarded header counts only when the direct peer is the configured proxy, as any other
// client could write what it likes there. Without a usable entry the peer's own address is
// returned.
std::string HttpConnection::clientAddress() const {
    if (!settings_.trustedProxy.empty() && peer_ == settings_.trustedProxy && parser_) {
        const auto forwarded = parser_->get().find("X-Forwarded-For");
        if (forwarded != parser_->get().end()) {
            const std::string address = lastForwarded(forwarded->value());
            if (!address.empty()) {
                return address;
            }
        }
    }
    return peer_;
}

// Returns the value for the allow-origin header, or an empty string when none is to be sent. With
// the setting "*" the request's own origin is echoed, not the star; otherwise it must equal the
// setting exactly.
std::string HttpConnection::allowedOrigin() const {
    if (settings_.allowedOrigin.empty() || !parser_) {
        return {};
    }
    const auto origin = parser_->get().find(http::field::origin);
    if (origin == parser_->get().end() || origin->value().empty()) {
        return {};
    }
    const std::string value(origin->value());
    return settings_.allowedOrigin == "*" || value == settings_.allowedOrigin ? value : std::string();
}

void HttpConnection::answerPreflight() {
    // A foreign or missing origin gets the same 404 as an unknown path.
    if (allowedOrigin().empty()) {
        answer(http::status::not_found, {}, "not served");
        return;
    }
    // The page posts a form with the game's own headers; the browser asks which it may send.
    response_.set(http::field::access_control_allow_methods, "POST");
    response_.set(http::field::access_control_allow_headers, "Content-Type, Pragma, Accept, Accept-Language");
    response_.set(http::field::access_control_max_age, "600");
    answer(http::status::no_content, {}, "preflight");
}

void HttpConnection::logRequest(int status, const std::string& summary) {
    std::string method = "-";
    std::string path = "-";
    // A deadline can strike before the header is complete; method and path are then logged as "-".
    if (parser_ && parser_->is_header_done()) {
        method = std::string(parser_->get().method_string());
        path = RequestLog::decodedPath(parser_->get().target());
    }
    log_.request(clientAddress(), method, path, status, summary);
}

// Fields set on response_ beforehand, such as those of a preflight, are kept and sent along. Runs
// on the strand, once per connection.
void HttpConnection::answer(http::status status, std::string body, const std::string& summary) {
    logRequest(static_cast<int>(status), summary);
    response_.version(11);
    response_.result(status);
    response_.set(http::field::content_type, status == http::status::ok ? "text/xml" : "text/plain");
    response_.set(http::field::connection, "close");
    if (const std::string origin = allowedOrigin(); !origin.empty()) {
        response_.set(http::field::access_control_allow_origin, origin);
        // The answer depends on the request's origin, so a cache must not hand it to a page from
        // another one.
        response_.set(http::field::vary, "Origin");
    }
    response_.body() = std::move(body);
    // Sets the length from the body, so it has to follow the assignment above.
    response_.prepare_payload();
    // The answer has a deadline of its own: a client that does not take it is closed.
    deadline_.expires_after(settings_.requestTimeout);
    // Moving the expiry cancelled the wait pending from start(), whose handler then sees an error
    // and does nothing. This one logs nothing, as the request is logged already.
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
    // Ends only the sending side: the client sees the end of the answer while its own bytes can
    // still be read.
    socket_.shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    drain();
}

void HttpConnection::drain() {
    // Closing with unread bytes would reset the connection and could lose the answer on its way:
    // whatever the client still sends is read until it closes (or the deadline).
    socket_.async_read_some(boost::asio::buffer(drained_),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t) {
                                // The client's normal close arrives here as an error too. The
                                // bytes read are discarded, each read overwriting the last.
                                if (error) {
                                    self->closeNow();
                                } else {
                                    self->drain();
                                }
                            });
}

// May be called repeatedly. Cancelling the timer and closing the socket completes the pending
// operations with errors, and their handlers let go of the connection.
void HttpConnection::closeNow() {
    if (closed_) {
        return;
    }
    closed_ = true;
    deadline_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
}
