#pragma once
#include "support/Sockets.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

// A loopback TCP server that reads each request and answers with fixed raw bytes. Keeps the last
// request it read.
class RawServer {
public:
    // What happens to a connection after the reply: closed, kept open without another byte,
    // broken off with a reset, or the reply trickled out one byte every 20 ms and the connection
    // then kept open. A kept connection ends when the client closes it.
    enum class Ending { close, hang, reset, trickle };

    explicit RawServer(std::string reply, Ending ending = Ending::close)
        : reply_(std::move(reply)), ending_(ending) {
        sockets::start();
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t size = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }

    ~RawServer() {
        stop_ = true;
        thread_.join();
        sockets::closeHandle(listener_);
    }

    int port() const { return port_; }
    std::string lastRequest() {
        std::lock_guard guard(lock_);
        return request_;
    }

private:
    static bool readable(sockets::Handle socket) { return sockets::pollOne(socket, POLLIN, 10) > 0; }

    // Waits up to 10 ms for the client to close its end.
    static bool closedByClient(sockets::Handle connection) {
        char byte = 0;
        return readable(connection) && recv(connection, &byte, 1, 0) <= 0;
    }

    void serve() {
        while (!stop_) {
            if (!readable(listener_)) {
                continue;
            }
            const sockets::Handle connection = accept(listener_, nullptr, nullptr);
            if (connection != static_cast<sockets::Handle>(-1)) {
                answer(connection);
                sockets::closeHandle(connection);
            }
        }
    }

    void answer(sockets::Handle connection) {
        std::string request;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        // Reads until the client pauses after its body (or a time limit), then replies.
        while (!stop_ && std::chrono::steady_clock::now() < deadline) {
            if (!readable(connection)) {
                if (request.find("--\r\n\r\n") != std::string::npos) {
                    break;
                }
                continue;
            }
            char buffer[4096];
            const sockets::Size got = recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) {
                break;
            }
            request.append(buffer, static_cast<std::size_t>(got));
        }
        {
            std::lock_guard guard(lock_);
            request_ = request;
        }
        const std::size_t step = ending_ == Ending::trickle ? 1 : reply_.size();
        for (std::size_t sent = 0; sent < reply_.size() && !stop_;) {
            const sockets::Size put =
                send(connection, reply_.data() + sent, static_cast<int>(std::min(step, reply_.size() - sent)),
                     sockets::noSignal);
            if (put <= 0) {
                break;
            }
            sent += static_cast<std::size_t>(put);
            if (ending_ == Ending::trickle) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        while ((ending_ == Ending::hang || ending_ == Ending::trickle) && !stop_ &&
               !closedByClient(connection)) {
        }
        if (ending_ == Ending::reset) {
            // Gives the client time to take the reply before a zero linger turns the close into a reset.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const linger abort{1, 0};
            setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&abort),
                       sizeof abort);
        }
    }

    std::string reply_;
    Ending ending_;
    sockets::Handle listener_{};
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::string request_;
    std::thread thread_;
};
