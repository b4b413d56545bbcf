#include "http/HiScoreHttpServer.h"
#include "http/HttpConnection.h"
#include "protocol/ClientAddress.h"
#include <algorithm>
#include <boost/asio/strand.hpp>
#include <sys/socket.h>
#include <thread>
#include <vector>

HiScoreHttpServer::HiScoreHttpServer(SyncService& service, HttpSettings settings, RequestLog& log)
    : settings_(std::move(settings)), handler_(service, settings_), log_(log),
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
    accept();
    std::vector<std::thread> others;
    for (std::size_t i = 1; i < threads; ++i) {
        others.emplace_back([this] { io_.run(); });
    }
    io_.run();
    for (auto& thread : others) {
        thread.join();
    }
}

void HiScoreHttpServer::stop() {
    io_.stop();
}

void HiScoreHttpServer::accept() {
    acceptor_.async_accept(boost::asio::make_strand(io_),
                           [this](boost::system::error_code error, boost::asio::ip::tcp::socket socket) {
                               onAccept(error, std::move(socket));
                           });
}

void HiScoreHttpServer::onAccept(boost::system::error_code error, boost::asio::ip::tcp::socket socket) {
    if (!error) {
        admit(std::move(socket));
        accept();
    } else if (error != boost::asio::error::operation_aborted) {
        // Out of descriptors and the like: accepting goes on a little later, without spinning.
        retry_.expires_after(std::chrono::milliseconds(50));
        retry_.async_wait([this](boost::system::error_code) { accept(); });
    }
}

void HiScoreHttpServer::admit(boost::asio::ip::tcp::socket socket) {
    boost::system::error_code addressError;
    const auto peer = socket.remote_endpoint(addressError);
    if (addressError) {
        // The client is gone already.
        return;
    }
    const auto address = ClientAddress::plain(peer.address());
    const auto& proxies = settings_.trustedProxies;
    const bool exempt = std::find(proxies.begin(), proxies.end(), address) != proxies.end();
    if (auto ticket = limiter_.admit(address, exempt)) {
        std::make_shared<HttpConnection>(std::move(socket), address, std::move(ticket), settings_, handler_,
                                         workers_, log_)
            ->start();
    } else {
        refuse(socket, address);
    }
}

void HiScoreHttpServer::refuse(boost::asio::ip::tcp::socket& socket,
                               const boost::asio::ip::address& address) {
    // No place is left even to read the request: a fresh connection's send buffer always takes
    // these few bytes, though the client may lose them to the reset its unread request causes.
    const std::string busy = "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: " +
                             std::to_string(settings_.retryAfter.count()) + "\r\nContent-Length: 0\r\n\r\n";
    ::send(socket.native_handle(), busy.data(), busy.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
    boost::system::error_code ignored;
    socket.close(ignored);
    log_.request(address.to_string(), "-", "-", 503, "refused: no place left to read it, closed at once",
                 RequestLog::Priority::warning);
}
