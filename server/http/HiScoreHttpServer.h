#pragma once
#include "http/ConnectionLimiter.h"
#include "http/HttpSettings.h"
#include "http/RequestHandler.h"
#include "http/RequestLog.h"
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <cstddef>
#include <string>

class SyncService;

// The HTTP side of the hiscore server: POST "/hiscore/hs_sync.php" with the multipart field
// "text", answered by the RequestHandler. Accepts and reads asynchronously on a few threads, so
// slow clients hold no thread; each connection has a whole-request deadline and limits on the
// request's size, and connections are capped in total and per address (ConnectionLimiter: a
// connection over a cap is read, answered 503 and closed without a reset).
class HiScoreHttpServer {
public:
    HiScoreHttpServer(SyncService& service, HttpSettings settings, RequestLog& log);

    // Binds and listens (port 0 picks a free one); the port bound. Throws boost::system::system_error when
    // the address cannot be had, a port in use among them: one server per port.
    int listen(const std::string& address, int port);
    // Serves on that many threads (the calling one among them) until stop().
    void serve(std::size_t threads);
    // Safe from any thread.
    void stop();

private:
    void accept();
    void onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket);
    // Serves the connection, or refuses it, as the limiter says.
    void admit(boost::asio::ip::tcp::socket socket);
    void refuse(boost::asio::ip::tcp::socket& socket, const boost::asio::ip::address& address);

    HttpSettings settings_;
    RequestHandler handler_;
    RequestLog& log_;
    ConnectionLimiter limiter_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
    // Declared last: destroyed first, it finishes the requests in hand before the rest goes.
    boost::asio::thread_pool workers_;
};
