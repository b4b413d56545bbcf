/*
 * Carries one connection through a single request: reads it piece by piece, answers it, then
 * drains the socket until the client closes. Each pending handler holds a shared pointer, so the
 * object lives until the last one has run. Handlers run on the socket's executor, apart from the
 * exchange itself, which a worker handles before it posts the answer back. closed_ marks the end
 * for handlers that arrive later, and the ticket is held until the socket closes.
 */
#include "http/HttpConnection.h"
#include "http/RequestLog.h"
#include "protocol/ClientAddress.h"
#include <boost/asio/post.hpp>
#include <boost/beast/http/write.hpp>
#include <string_view>
#include <vector>

namespace http = boost::beast::http;

HttpConnection::HttpConnection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& peer,
                               std::unique_ptr<ConnectionLimiter::Ticket> ticket,
                               const HttpSettings& settings, RequestHandler& handler,
                               boost::asio::thread_pool& workers, RequestLog& log)
    : socket_(std::move(socket)), peer_(peer), ticket_(std::move(ticket)), settings_(settings),
      handler_(handler), workers_(workers), log_(log), deadline_(socket_.get_executor()), reader_(settings_) {
}

void HttpConnection::start() {
    deadline_.expires_after(settings_.requestTimeout);
    // Covers reading and handling. write() sets a new expiry, which cancels this wait with an
    // error, so an answered request is not logged again as 408.
    deadline_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error && !self->closed_) {
            self->logRequest(408, "closed at its deadline", RequestLog::Priority::warning);
            self->closeNow();
        }
    });
    readSome();
}

void HttpConnection::readSome() {
    socket_.async_read_some(reader_.space(),
                            [self = shared_from_this()](boost::beast::error_code error, std::size_t bytes) {
                                self->onReadSome(error, bytes);
                            });
}

void HttpConnection::onReadSome(boost::beast::error_code error, std::size_t bytes) {
    if (closed_) {
        return;
    }
    // The end of the client's sending may still complete a request, so the reader decides; another
    // error closes the connection without an answer.
    if (error == boost::asio::error::eof) {
        onProgress(reader_.ended());
    } else if (error) {
        closeNow();
    } else {
        onProgress(reader_.received(bytes));
    }
}

void HttpConnection::onProgress(RequestReader::Progress progress) {
    switch (progress) {
    case RequestReader::Progress::needMore:
        readSome();
        break;
    case RequestReader::Progress::complete:
        onRequest();
        break;
    case RequestReader::Progress::tooLarge:
        refuse(http::status::payload_too_large, "rejected by the HTTP layer");
        break;
    case RequestReader::Progress::malformed:
        refuse(http::status::bad_request, "rejected by the HTTP layer");
        break;
    case RequestReader::Progress::closed:
        closeNow();
        break;
    }
}

void HttpConnection::onRequest() {
    // A connection over a cap gets here too: its request is read in full first, then answered with
    // 503 without a call to handle().
    if (ticket_->place() != ConnectionLimiter::Place::served) {
        answerBusy();
        return;
    }
    if (!RequestHandler::isExchange(reader_.request())) {
        write(handler_.handle(reader_.request(), clientAddress()));
        return;
    }
    // The request is read completely and no longer changes: the worker may read it.
    boost::asio::post(workers_, [self = shared_from_this()] {
        RequestHandler::Answer answer = self->handler_.handle(self->reader_.request(), self->clientAddress());
        // socket_, deadline_ and closed_ are used on the socket's executor, so the worker hands
        // the answer back there. The deadline may have closed the connection meanwhile; ticket_ is
        // then null, and write() must not run.
        boost::asio::post(self->socket_.get_executor(), [self, answer = std::move(answer)]() mutable {
            if (!self->closed_) {
                self->write(std::move(answer));
            }
        });
    });
}

void HttpConnection::refuse(http::status status, std::string summary, const RequestHandler::Fields& fields) {
    write(handler_.answer(status, {}, std::move(summary), reader_.headerDone() ? &reader_.request() : nullptr,
                          fields));
}

void HttpConnection::answerBusy() {
    refuse(http::status::service_unavailable,
           ticket_->place() == ConnectionLimiter::Place::overAddressCap ? "refused: over the per-address cap"
                                                                        : "refused: over the total cap",
           {{http::field::retry_after, std::to_string(settings_.retryAfter.count())}});
}

std::string HttpConnection::clientAddress() const {
    if (!reader_.headerDone()) {
        return peer_.to_string();
    }
    // The views point into the request's fields, which outlive this call. A header sent several
    // times contributes its values in the order received.
    std::vector<std::string_view> forwarded;
    const auto [first, last] = reader_.request().equal_range("X-Forwarded-For");
    for (auto field = first; field != last; ++field) {
        forwarded.push_back(field->value());
    }
    return ClientAddress::forwarded(peer_, forwarded, settings_.trustedProxies).to_string();
}

void HttpConnection::logRequest(int status, const std::string& summary, RequestLog::Priority priority) {
    std::string method = "-";
    std::string path = "-";
    if (reader_.headerDone()) {
        method = std::string(reader_.request().method_string());
        path = RequestLog::decodedPath(reader_.request().target());
    }
    log_.request(clientAddress(), method, path, status, summary, priority);
}

void HttpConnection::write(RequestHandler::Answer answer) {
    // The client may open its next connection as soon as this answer reaches it.
    ticket_->answered();
    logRequest(answer.response.result_int(), answer.summary, answer.priority);
    // Moved into a member because async_write needs the message to live until it completes.
    response_ = std::move(answer.response);
    // The answer has a deadline of its own: a client that does not take it is closed.
    deadline_.expires_after(settings_.requestTimeout);
    // Logs nothing, as the request has its log line from above.
    deadline_.async_wait([self = shared_from_this()](boost::system::error_code error) {
        if (!error) {
            self->closeNow();
        }
    });
    http::async_write(socket_, response_, [self = shared_from_this()](boost::beast::error_code, std::size_t) {
        self->onWritten();
    });
}

// Ending the sending side tells the client that the answer is over, while its own bytes can still
// be read. If the deadline closed the socket first, the shutdown error is ignored and the read in
// drain() fails into closeNow(), which returns at once.
void HttpConnection::onWritten() {
    boost::system::error_code ignored;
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
    // Several handlers can end up here, such as the deadline and the read it aborts; only the
    // first does the work.
    if (closed_) {
        return;
    }
    closed_ = true;
    // A wait left pending would keep this object alive until its expiry.
    deadline_.cancel();
    boost::system::error_code ignored;
    socket_.close(ignored);
    // The connection counts for as long as its socket is open, no longer.
    ticket_.reset();
}
