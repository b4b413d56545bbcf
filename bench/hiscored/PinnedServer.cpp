/*
 * Starts the server as a child process, learns its port from the first line it prints, and stops
 * it again on destruction. The constructor blocks until that line or the end of the output
 * arrives, then hands the pipe to a thread that reads until the server's end closes. The
 * destructor relies on that order: ending the process is what lets the thread finish.
 */
#include "PinnedServer.h"
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

PinnedServer::PinnedServer(const std::string& binary, const std::string& database, std::size_t cores) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<std::string> words = {"taskset",
                                      "-c",
                                      "0-" + std::to_string(cores - 1),
                                      binary,
                                      "--port",
                                      "0",
                                      "--database",
                                      database,
                                      "--threads",
                                      std::to_string(cores),
                                      "--new-clients-per-hour",
                                      "0",
                                      "--max-connections-per-address",
                                      "1000"};
    std::vector<char*> argv;
    // Taken by reference, since argv points into these strings: words must stay unchanged until
    // the spawn.
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "taskset", &actions, nullptr, argv.data(), environ) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go, or the reads below would never see the end of output when
    // the server exits or was never spawned.
    close(pipeEnds[1]);
    output_ = pipeEnds[0];
    // The first line names the address: "TIME gridbloom-hiscored listening on 127.0.0.1:PORT".
    std::string line;
    char c = 0;
    while (read(output_, &c, 1) == 1 && c != '\n') {
        line += c;
    }
    const auto colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    // The request log would fill the pipe: it is read away and dropped until the server ends.
    drain_ = std::thread([fd = output_] {
        char buffer[65536];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
    });
}

PinnedServer::~PinnedServer() {
    // A pid of -1 must not reach kill(), where it means every process that may be signalled.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // Joined before the descriptor is closed, as the thread still reads from it.
    if (drain_.joinable()) {
        drain_.join();
    }
    if (output_ >= 0) {
        close(output_);
    }
}

double PinnedServer::cpuSeconds() const {
    // Fields 14 and 15 of /proc/PID/stat: user and system time in clock ticks (taskset execs the
    // server in its own process, so the pid is the server's).
    std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name in field 2 is in parentheses and may hold spaces, so counting starts after
    // the last ')' and its space, at field 3.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) {
            user = std::stoll(field);
        } else if (i == 15) {
            system = std::stoll(field);
        }
    }
    // At 100 ticks a second, 250 user and 50 system ticks make 3.0 seconds.
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
