// gridbloom-hiscored: the game's hiscore server.
//   gridbloom-hiscored [--address A] [--port N] [--database FILE] [--max-request-bytes N]
// Defaults: 127.0.0.1, 8080, "hiscores.sqlite" (created on first start), 65536.
// Port 0 picks a free port. The first line on standard output names the address served.
// SIGINT and SIGTERM stop it.
#include "HiScoreHttpServer.h"
#include "HiScoreStore.h"
#include "SyncService.h"
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>

namespace {

struct Options {
    std::string address = "127.0.0.1";
    int port = 8080;
    std::string database = "hiscores.sqlite";
    std::size_t maxRequestBytes = 65536;
};

bool parseNumber(const std::string& text, long minimum, long maximum, long& number) {
    char* end = nullptr;
    number = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && number >= minimum && number <= maximum;
}

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        long number = 0;
        if (flag == "--address") {
            options.address = value;
        } else if (flag == "--database") {
            options.database = value;
        } else if (flag == "--port" && parseNumber(value, 0, 65535, number)) {
            options.port = static_cast<int>(number);
        } else if (flag == "--max-request-bytes" && parseNumber(value, 1024, 16L << 20, number)) {
            options.maxRequestBytes = static_cast<std::size_t>(number);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

// Waits for SIGINT or SIGTERM on its own thread, so stopping is not done inside a signal handler.
std::thread stopOnSignal(HiScoreHttpServer& server, const sigset_t& signals) {
    return std::thread([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        server.stop();
    });
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: gridbloom-hiscored [--address A] [--port N] [--database FILE] "
                     "[--max-request-bytes N]\n";
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        HiScoreStore store(options.database);
        SyncService service(store);
        HiScoreHttpServer server(service, options.maxRequestBytes);
        const int port = server.bind(options.address, options.port);
        if (port < 0) {
            std::cerr << "gridbloom-hiscored: cannot listen on " << options.address << ":" << options.port
                      << "\n";
            return 1;
        }
        std::cout << "gridbloom-hiscored listening on " << options.address << ":" << port << std::endl;
        std::thread stopper = stopOnSignal(server, signals);
        const bool served = server.serve();
        if (!served) {
            // Serving ended by itself: wake the signal thread so it can be joined.
            pthread_kill(stopper.native_handle(), SIGTERM);
        }
        stopper.join();
        return served ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "gridbloom-hiscored: " << error.what() << "\n";
        return 1;
    }
}
