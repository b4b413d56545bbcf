#pragma once
#include <cstddef>
#include <string>
#include <sys/types.h>
#include <thread>

// The server binary started through taskset on the first cores of the machine, serving the
// database on a free loopback port until destroyed.
class PinnedServer {
public:
    PinnedServer(const std::string& binary, const std::string& database, std::size_t cores);
    ~PinnedServer();
    PinnedServer(const PinnedServer&) = delete;
    PinnedServer& operator=(const PinnedServer&) = delete;

    int port() const { return port_; }
    // CPU time the server has used so far, user and system, in seconds.
    double cpuSeconds() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int output_ = -1;
    std::thread drain_;
};
