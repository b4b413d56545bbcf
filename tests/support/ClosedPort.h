#pragma once
#include "support/Sockets.h"

// A loopback port that is bound but never listened on: a connection to it is refused, and for as
// long as this object lives no other test or process can start a server there. A port freed by a
// stopped server could be taken by a server of a test running in parallel.
class ClosedPort {
public:
    ClosedPort() {
        sockets::start();
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t size = sizeof address;
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }

    ~ClosedPort() { sockets::closeHandle(socket_); }
    ClosedPort(const ClosedPort&) = delete;
    ClosedPort& operator=(const ClosedPort&) = delete;

    int port() const { return port_; }

private:
    sockets::Handle socket_{};
    int port_ = 0;
};
