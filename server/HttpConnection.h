#pragma once
#include "ConnectionLimiter.h"
#include "HttpSettings.h"
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <memory>
#include <optional>
#include <string>

class RequestLog;
class SyncService;

// One client connection: one request read within the deadline and the limits, one answer, then
// closed. Its handlers run on the connection's own strand, so the deadline and the transfer never
// race. A connection the limiter refused is read the same way and answered 503.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    // The request is handled on the workers, so that no thread that moves bytes waits for the store.
    HttpConnection(boost::asio::ip::tcp::socket socket, const boost::asio::ip::address& peer,
                   std::unique_ptr<ConnectionLimiter::Ticket> ticket, const HttpSettings& settings,
                   SyncService& service, boost::asio::thread_pool& workers, RequestLog& log);

    void start();

private:
    void readSome();
    void onReadSome(boost::beast::error_code error, std::size_t bytes);
    // Feeds what was read to the parser; false when it refused the request (and answered it).
    bool parse();
    // The bytes the request may still bring: its header up to the header limit, the rest (body,
    // chunk framing and extensions, trailers) up to the request limit.
    std::size_t room() const;
    void onRequest();
    void answer(boost::beast::http::status status, std::string body, const std::string& summary);
    void answerBusy();
    // The request's Origin when the settings allow it; empty otherwise.
    std::string allowedOrigin() const;
    // A browser's preflight of a cross-origin exchange: allowed, or not served.
    void answerPreflight();
    void onWritten();
    void drain();
    void closeNow();
    std::string clientAddress() const;
    void logRequest(int status, const std::string& summary);

    boost::asio::ip::tcp::socket socket_;
    boost::asio::ip::address peer_;
    std::unique_ptr<ConnectionLimiter::Ticket> ticket_;
    const HttpSettings& settings_;
    SyncService& service_;
    boost::asio::thread_pool& workers_;
    RequestLog& log_;
    boost::asio::steady_timer deadline_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    // Bytes of the request read from the socket, taken by the parser, and its header's length.
    std::size_t received_ = 0;
    std::size_t parsed_ = 0;
    std::size_t headerBytes_ = 0;
    boost::beast::http::response<boost::beast::http::string_body> response_;
    std::array<char, 512> drained_{};
    bool closed_ = false;
};
