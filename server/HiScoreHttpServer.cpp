/*
 * Accepts connections in an endless chain of asynchronous accepts and gives each admitted one to
 * an HttpConnection, which keeps itself alive from then on. Those without a ticket get a fixed
 * 503. The serving threads run the socket handlers, while the separate worker pool is passed on
 * for the service calls. listen() must come before serve().
 */
#include "HiScoreHttpServer.h"
#include "HttpConnection.h"
#include <boost/asio/strand.hpp>
#include <sys/socket.h>
#include <thread>
#include <vector>

// The limiter and the pool read the member settings_, as the parameter has been moved from by
// then.
HiScoreHttpServer::HiScoreHttpServer(SyncService& service, HttpSettings settings, RequestLog& log)
    : service_(service), settings_(std::move(settings)), log_(log),
      limiter_(settings_.maxConnections, settings_.maxConnectionsPerAddress), acceptor_(io_), retry_(io_),
      workers_(settings_.workers) {}

int HiScoreHttpServer::listen(const std::string& address, int port) {
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address(address),
                                                  static_cast<unsigned short>(port));
    acceptor_.open(endpoint.protocol());
    // Lets a restart bind while old connections linger in TIME_WAIT; unlike SO_REUSEPORT it never
    // lets a second server listen on a port in use.
    acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(boost::asio::socket_base::max_listen_connections);
    return acceptor_.local_endpoint().port();
}

void HiScoreHttpServer::serve(std::size_t threads) {
    // Must come before run(), which returns at once when the context has no work.
    accept();
    std::vector<std::thread> others;
    // Starts at 1 because the calling thread serves too: for 4 threads, three are started here.
    for (std::size_t i = 1; i < threads; ++i) {
        others.emplace_back([this] { io_.run(); });
    }
    io_.run();
    for (auto& thread : others) {
        thread.join();
    }
}

void HiScoreHttpServer::stop() {
    // Makes run() return in every serving thread; handlers still pending are not run, and serve()
    // then joins its threads.
    io_.stop();
}

void HiScoreHttpServer::accept() {
    // Each socket gets a strand of its own, so the handlers of one connection never run at the
    // same time although several threads serve.
    acceptor_.async_accept(boost::asio::make_strand(io_), [this](boost::system::error_code error,
                                                                 boost::asio::ip::tcp::socket socket) {
        if (!error) {
            boost::system::error_code addressError;
            const auto peer = socket.remote_endpoint(addressError);
            // The peer's address cannot be read if the client has already gone; such a connection
            // gets no ticket and is refused.
            const std::string address = addressError ? std::string() : peer.address().to_string();
            const bool exempt = !settings_.trustedProxy.empty() && address == settings_.trustedProxy;
            if (auto ticket = addressError ? nullptr : limiter_.admit(address, exempt)) {
                std::make_shared<HttpConnection>(std::move(socket), std::move(ticket), settings_, service_,
                                                 workers_, log_)
                    ->start();
            } else {
                refuse(socket);
            }
        }
        if (!error) {
            // The next accept is started only after this socket is dealt with, so one accept at
            // most is pending.
            accept();
        } else if (error != boost::asio::error::operation_aborted) {
            // Out of descriptors and the like: accepting goes on a little later, without spinning.
            retry_.expires_after(std::chrono::milliseconds(50));
            retry_.async_wait([this](boost::system::error_code) { accept(); });
        }
    });
}

void HiScoreHttpServer::refuse(boost::asio::ip::tcp::socket& socket) {
    // A fresh connection's send buffer always takes these few bytes: no waiting for the client.
    static constexpr char busy[] =
        "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    ::send(socket.native_handle(), busy, sizeof busy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
    boost::system::error_code ignored;
    socket.close(ignored);
}
