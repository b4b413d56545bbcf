// gridbloom-hiscored: the game's hiscore server. `gridbloom-hiscored --help` lists the options.
// The first line on standard output names the address served; SIGINT and SIGTERM stop it.
#include "ServerOptions.h"
#include "http/HiScoreHttpServer.h"
#include "http/RequestLog.h"
#include "platform/JournalStream.h"
#include "protocol/SyncService.h"
#include "store/HiScoreStore.h"
#include <algorithm>
#include <boost/system/system_error.hpp>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <pthread.h>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

// Every connection is a descriptor: take all the system allows this process.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Waits for SIGINT or SIGTERM on its own thread, so stopping is not done inside a signal handler.
std::thread stopOnSignal(HiScoreHttpServer& server, const SyncService& service, RequestLog& log,
                         const sigset_t& signals) {
    return std::thread([&server, &service, &log, signals] {
        int received = 0;
        sigwait(&signals, &received);
        if (received != SIGUSR1) {
            log.line(std::string("gridbloom-hiscored stopping on ") +
                     (received == SIGINT ? "SIGINT" : "SIGTERM") + " after " +
                     std::to_string(service.exchanges()) + " exchanges");
        }
        server.stop();
    });
}

} // namespace

int main(int argc, char** argv) {
    // Under a service manager both streams may be the journal's: each line then says its priority.
    RequestLog errors(std::cerr, journalstream::connects(journalstream::StandardStream::error));
    const ServerOptions options = ServerOptions::parse(argc, argv);
    switch (options.action) {
    case ServerOptions::Action::help:
        std::cout << ServerOptions::usage();
        return 0;
    case ServerOptions::Action::version:
        std::cout << "gridbloom-hiscored " GRIDBLOOM_HISCORED_VERSION "\n";
        return 0;
    case ServerOptions::Action::fail:
        errors.message("gridbloom-hiscored: " + options.error, RequestLog::Priority::error);
        errors.message("Try 'gridbloom-hiscored --help'.", RequestLog::Priority::error);
        return 2;
    case ServerOptions::Action::serve:
        break;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    raiseDescriptorLimit();
    const std::size_t threads = options.threads != 0 ? options.threads : ServerOptions::usableCores();
    HttpSettings http = options.http;
    // Workers mostly wait for the store: enough of them keep every core and the store busy.
    http.workers = std::max<std::size_t>(8, 4 * threads);
    RequestLog log(std::cout, journalstream::connects(journalstream::StandardStream::output));
    try {
        const auto store = HiScoreStore::open(options.database, http.workers);
        SyncService service(*store, options.newClientsPerHour);
        HiScoreHttpServer server(service, http, log);
        int port = 0;
        try {
            port = server.listen(options.address, options.port);
        } catch (const boost::system::system_error& error) {
            errors.message("gridbloom-hiscored: cannot listen on " + options.address + ":" +
                               std::to_string(options.port) + ": " + error.code().message(),
                           RequestLog::Priority::error);
            return 1;
        }
        log.line("gridbloom-hiscored listening on " + options.address + ":" + std::to_string(port));
        std::thread stopper = stopOnSignal(server, service, log, signals);
        server.serve(threads);
        // Serving ended by itself: wake the signal thread so it can be joined.
        pthread_kill(stopper.native_handle(), SIGUSR1);
        stopper.join();
        log.line("gridbloom-hiscored stopped");
        return 0;
    } catch (const std::exception& error) {
        errors.message(std::string("gridbloom-hiscored: ") + error.what(), RequestLog::Priority::error);
        return 1;
    }
}
