#pragma once
#include "http/ConnectionLimiter.h"
#include "http/HttpSettings.h"
#include "http/RequestHandler.h"
#include "http/RequestLog.h"
#include "http/RequestReader.h"
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <memory>
#include <string>

// One client connection: one request read within the deadline and the limits, answered by the
// handler, the answer written, then closed. Its handlers run on the connection's own strand, so
// the deadline and the transfer never race. A connection the limiter refused is read the same way
// and answered 503.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // An exchange is handled on the workers, so that no thread that moves bytes waits for the store.
    HttpConnection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& peer,
                   std::unique_ptr<ConnectionLimiter::Ticket> ticket, const HttpSettings& settings,
                   RequestHandler& handler, boost::asio::thread_pool& workers, RequestLog& log);

    void start();

private:
    void readSome();
    void onReadSome(boost::beast::error_code error, std::size_t bytes);
    void onProgress(RequestReader::Progress progress);
    void onRequest();
    // The connection's own answers, without a body: the request refused before it is handled.
    void refuse(boost::beast::http::status status, std::string summary,
                const RequestHandler::Fields& fields = {});
    void answerBusy();
    void write(RequestHandler::Answer answer);
    void onWritten();
    void drain();
    void closeNow();
    std::string clientAddress() const;
    void logRequest(int status, const std::string& summary, RequestLog::Priority priority);

    boost::asio::ip::tcp::socket socket_;
    boost::asio::ip::address peer_;
    std::unique_ptr<ConnectionLimiter::Ticket> ticket_;
    const HttpSettings& settings_;
    RequestHandler& handler_;
    boost::asio::thread_pool& workers_;
    RequestLog& log_;
    boost::asio::steady_timer deadline_;
    RequestReader reader_;
    RequestHandler::Response response_;
    std::array<char, 512> drained_{};
    bool closed_ = false;
};
