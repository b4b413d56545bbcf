#pragma once
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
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
    int descriptor() const { return socket_; }
    // False once the server has closed the connection.
    bool send(const std::string& bytes) {
        const ssize_t sent = ::send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && (errno == ECONNRESET || errno == EPIPE)) {
            reset_ = true;
        }
        return sent == static_cast<ssize_t>(bytes.size());
    }
    // True when the server has closed its side (everything it sent is kept in received()).
    bool closedByServer() {
        char buffer[4096];
        for (;;) {
            const ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0) {
                received_.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == ECONNRESET) {
                reset_ = true;
            }
            return got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        }
    }
    // Reads until the server closes its side or the time is up; true when it closed.
    bool awaitClose(std::chrono::milliseconds timeout) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!closedByServer()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            pollfd entry{socket_, POLLIN, 0};
            poll(&entry, 1, static_cast<int>(left.count()));
        }
        return true;
    }
    const std::string& received() const { return received_; }
    // True when the server broke the connection off with a reset, whatever arrived before it: seen
    // by a read, or by a send that the reset made fail.
    bool reset() const { return reset_; }

private:
    int socket_ = -1;
    bool connected_ = false;
    bool reset_ = false;
    std::string received_;
};
