#pragma once
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

// A raw connection to a loopback server from a chosen loopback address (all of 127.0.0.0/8 is
// this machine), for clients that send at their own pace.
class SlowClient {
public:
    SlowClient(const std::string& from, int port) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, from.c_str(), &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = socket_ >= 0 && bind(socket_, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 &&
                     connect(socket_, reinterpret_cast<sockaddr*>(&server), sizeof server) == 0;
    }
    ~SlowClient() {
        if (socket_ >= 0) {
            close(socket_);
        }
    }
    SlowClient(const SlowClient&) = delete;
    SlowClient& operator=(const SlowClient&) = delete;

    bool connected() const { return connected_; }
    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        return ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(bytes.size());
    }
    // True when the server has closed its side (everything it sent is kept in received()).
    bool closedByServer() {
        char buffer[512];
        for (;;) {
            const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    const std::string& received() const { return received_; }

private:
    int socket_ = -1;
    bool connected_ = false;
    std::string received_;
};
